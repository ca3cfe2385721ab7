#pragma once

#include <QString>

namespace shell {

// How the program's maker is reached: the profile form shows these texts and writes
// them into every profile it stores; the status window shows the web address.
struct MakerContact
{
    static const QString company;
    static const QString address;
    static const QString district;
    static const QString city;
    static const QString state;
    static const QString postalCode;            // eight digits
    static const QString phone;                 // also the fax
    static const QString taxNumber;             // CNPJ, fourteen digits
    static const QString municipalRegistration; // eight digits
    static const QString supportMail;

    // The site the update check points to ("Site" of its section in the program's
    // settings); empty when that is not set: the program knows no address of its own.
    static QString webAddress();
};

} // namespace shell
