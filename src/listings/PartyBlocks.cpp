/*
 * Lays out the printed block of one party, short or tall, from the field names in a PartyFields,
 * so that different files can share the same layout. Each function fills the detail height,
 * fields, labels and lines of a declaration that the caller has already begun, replacing whatever
 * those lists held. The short block also installs a hook that runs before each detail and can
 * blank the phone and contact lines.
 */
#include "listings/PartyBlocks.h"

#include "listings/ListingBand.h"

#include "shell/ProgramGlobals.h"

#include "platform/report/Band.h"

namespace listings {

namespace {

void greenCodeAndName(ListingDeclaration &listing, const PartyFields &f)
{
    // Matches by field name, so it has to run after the fields are assigned; on an empty list it
    // would colour nothing.
    for (ListingField &field : listing.fields)
        if (field.field == QLatin1StringView(f.code) || field.field == QLatin1StringView(f.name))
            field.colour = listingGreen;
}

} // namespace

void summaryBlock(ListingDeclaration &d, const PartyFields &f, double dateTop)
{
    // The rule at y 563 closes the block inside its 615 units. The remaining 52 separate it from
    // the next party.
    d.detailHeight = 615;
    d.fields = {value(f.code, "@n06", 635, 21, 500, Qt::AlignRight),
                value(f.name, "@s40", 1604, 21, 3000), value(f.date, "@D06B", 5781, dateTop),
                value(f.phones, "@s30", 1604, 188, 2219),
                value(f.contact, "@s40", 1604, 365, 2948)};
    greenCodeAndName(d, f);
    ListingLabel phones = rightLabel("Tel:", 948, 198, 615);
    // Labels need a name here because the hook below finds the controls to blank by name.
    phones.name = QStringLiteral("?String_Tel");
    ListingLabel contact = rightLabel("Contato:", 948, 365, 615);
    contact.name = QStringLiteral("?String_Contato");
    d.labels = {rightLabel("Código:", 0, 21, 615), label("Nome:", 1177, 21),
                label("Data Cadastro:", 4792, 10, 927), phones, contact};
    d.lines = {{QPointF(10, 563), 8500}};
    // Code and name only: the phone and contact lines stay, empty.
    const QString phonesField = u'?' + QLatin1StringView(f.phones);
    // A field's control is looked up as a question mark plus the field name, for example
    // "?FAB:CONTATO".
    const QString contactField = u'?' + QLatin1StringView(f.contact);
    // The two names are captured as copies, so the hook does not depend on the PartyFields after
    // this function returns. SoCodigoNome is tested at each detail, not when the listing is
    // declared.
    d.beforeDetail = [phonesField, contactField](report::Band &band) {
        if (shell::SelectionRanges::SoCodigoNome != 1)
            return;
        for (const QString &name : {QStringLiteral("?String_Tel"), phonesField,
                                    QStringLiteral("?String_Contato"), contactField})
            if (report::BandControl *c = band.control(name))
                c->text.clear();
    };
}

void completeBlock(ListingDeclaration &d, const PartyFields &f, QPointF zipAt, double zipLabelTop)
{
    d.detailHeight = 2281;
    ListingField street = value(f.street, "", 677, 229, 3833);
    // The street box runs from 229 to 656 and so ends just above the web address at 667. The
    // remarks box runs from 1573 to 2083, above the rule at 2156. A taller box would run into what
    // follows it.
    street.boxHeight = 427;
    ListingField remarks = value(f.remarks, "", 677, 1573, 4010);
    remarks.boxHeight = 510;
    // Only the postal code's place comes from the caller; the other positions are fixed, so a
    // change here moves them in every listing that uses the tall block.
    d.fields = {value(f.code, "@n06", 677, 21, 500, Qt::AlignRight),
                value(f.name, "@s40", 1698, 21, 3000),
                value(f.date, "@D06B", 5781, 31),
                street,
                value(f.district, "@s15", 5333, 188, 1146),
                value(f.state, "@s15", 5333, 344, 1146),
                value(f.zip, "@P#####-###P", zipAt.x(), zipAt.y(), 719, Qt::AlignRight),
                value(f.web, "@s40", 677, 667, 2969),
                value(f.email, "@s40", 677, 833, 2958),
                value(f.phones, "@s30", 677, 1000, 2219),
                value(f.fax, "@s20", 3302, 1000, 1510),
                value(f.contact, "@s40", 688, 1177, 2948),
                value(f.taxNumber, "@s18", 677, 1344, 1354),
                value(f.registration, "@s18", 2771, 1344),
                remarks};
    greenCodeAndName(d, f);
    d.labels = {rightLabel("Código:", 42, 21, 615),     label("Nome:", 1271, 21),
                label("Data Cadastro:", 4792, 10, 927), label("Endereço:", 42, 188, 615),
                label("Bairro:", 4615, 188, 438),       rightLabel("Estado:", 4615, 333, 438),
                label("CEP: ", 4615, zipLabelTop, 438), rightLabel("Internet:", 42, 667, 615),
                rightLabel("E-mail:", 42, 854, 615),    rightLabel("Tel:", 42, 1010, 615),
                label("FAX:", 2948, 1000, 323),         rightLabel("Contato:", 42, 1177, 615),
                rightLabel("CNPJ:", 42, 1344, 615),     label("Inscrição: ", 2104, 1344, 604),
                rightLabel("OBS:", 42, 1563, 615)};
    d.lines = {{QPointF(10, 2156), 8500}};
}

} // namespace listings
