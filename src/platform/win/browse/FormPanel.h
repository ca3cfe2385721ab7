#pragma once

#include "platform/rt/Picture.h"
#include "platform/win/Window.h"
#include "platform/win/browse/FormDeclaration.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace win {

// A form: the controls of one record, built from its declaration; OK and Cancel,
// lookups, the history key, the record buttons of the frame's toolbar and the
// write of the record.
class FormPanel : public QWidget
{
    Q_OBJECT

public:
    FormPanel(const FormDeclaration &declaration, int request, Window &host);
    ~FormPanel() override;

    // The form procedure without the program's shell: takes the request, runs the
    // form on this context and leaves its answer in GLO:Resposta.
    static QCoro::Task<> procedure(const FormDeclaration &declaration);

    int request() const { return m_request; }
    // The request, once the procedure has taken it (the title states it).
    void setRequest(int request);
    int response() const { return m_response; }
    const FormDeclaration &declaration() const { return m_declaration; }
    QWidget *control(const QString &name) const;
    QTabWidget *sheet() const { return m_sheet; }
    int controlCount() const { return int(m_controls.size()); }
    QWidget *controlAt(int index) const { return m_controls.at(size_t(index)).widget; }
    // The prompt before a control (on its row, or beside the control before it).
    QLabel *promptAt(int index) const { return m_controls.at(size_t(index)).prompt; }
    Window &host() const { return m_host; }
    void setResponse(int response);
    // Closes the window with this answer, past the close check.
    void finishWith(int response);
    // The final pass after OK is running.
    bool accepting() const { return m_accepting; }

    // The search by criteria drives the controls itself: the panel then takes no
    // value from them and OK stores nothing. What an entry holds is a criterion then,
    // checked by `check` (the field's index) where the record's value would be.
    using QueryCheck = std::function<QCoro::Task<bool>(int field)>;
    void setQueryMode(QueryCheck check)
    {
        m_queryMode = true;
        m_queryCheck = std::move(check);
    }
    bool queryMode() const { return m_queryMode; }
    QPushButton *okButton() const { return m_ok; }
    // Puts `button` into the button row where `replaced` stands, and hides `replaced`.
    void replaceButton(QPushButton *replaced, QPushButton *button);
    // Adds `button` to the button row before the help button.
    void addButton(QPushButton *button);
    // A "..." button named `name` on the line of `control`, after it.
    static QPushButton *addButtonBeside(QWidget *control, const QString &name);
    // `row` across the whole width, last on the form layout that holds `control` (its
    // tab or its group), so the window makes room for it.
    static void addFullRow(QWidget *control, QWidget *row);
    // Makes `button` the "..." of `entry`'s lookup: reached with the mouse only, so Tab
    // goes from the entry to the next control that takes input and what is typed after a
    // code lands there (a space would open the lookup, letters would be lost). Its click
    // starts from what is typed into `entry`; from another entry it takes that one first.
    static void setLookupButton(QPushButton *button, QWidget *entry);

    // Every control's accepted processing in turn; false at the first refusal, with
    // the focus on that control.
    QCoro::Task<bool> acceptAll();
    void redisplay();
    // One control shown again from the buffer.
    void redisplayControl(int index);
    // The control holding the window's focus (-1: none of the declared ones).
    int focusedControl() const { return focusedField(); }
    // The refresh of the window: every control but the one being typed into.
    void refreshUnfocused();
    void focusFirst();
    // The copy taken at opening, against which a change is detected.
    void takeCopy();
    bool changed() const;
    // The record image the change is measured against (after priming).
    const QByteArray &savedImage() const { return m_copy; }

    // The request steps before the window opens (link keys, copy, priming); a
    // delete runs here, without a window. False: no window opens.
    QCoro::Task<bool> prepare();
    // A record button of the frame's toolbar (2000-2012), posted to the window.
    QCoro::Task<> navigate(int button);
    // A user's close: the close check (typed text taken first); false keeps the form open.
    QCoro::Task<bool> queryClose();
    // After the window opened: toolbar states and the focus.
    void opened();
    // The rights word asked again (the window gained the focus): "Tela" enables the sheet.
    void reloadRights();
    // The frame's record buttons as this form offers them (at opening, and each time it
    // becomes the active window again while no window of its own stands over it).
    void setUpToolbar();
    bool mayEdit() const { return m_mayEdit; }
    // Closing: an insert that did not complete takes its numbered record out again.
    void finish();
    // The position of the record an automatic number added (0: none).
    qint64 primedPosition() const { return m_primed; }

private:
    struct Control
    {
        QWidget *widget = nullptr;
        QLabel *prompt = nullptr;
        rt::Picture picture;
        QString shown; // the text displayed last
    };

    void build();
    void setTitle();
    files::expr::Value valueOf(int field) const;
    void setValue(int field, const files::expr::Value &value);
    QString textOf(int field) const;
    QString displayOf(int field) const;
    void show(int field);
    int focusedField() const;
    // `entering`: a move on (the opening, after a lookup's pick), whose field steps act.
    void focusField(int field, bool entering = false);
    // The field's own step when it is entered (EntryEntering).
    void entered(int field);
    // An editable, shown control that Tab reaches.
    bool takesInput(int field) const;
    // The first control after `field` that takes input (or OK).
    void focusAfter(int field);
    void focusOnShownTab();
    // A tab shown by key or click: the keyboard goes to the control it had there last,
    // or to its first, never stays on a control out of sight or closed.
    void keyboardToShownTab();
    bool refuse(int field, const QString &text);
    bool refuseTyped(int field, const QString &text);

    QCoro::Task<bool> acceptField(int field, bool all);
    QCoro::Task<bool> lookup(int field, bool forced);
    // Why the lookup's choice cannot be copied (a field too small for it); empty: it can.
    QString copyRefusal(const FormLookup &lookup) const;
    // After a lookup: the field, what it filled and every control not being typed in.
    void showLookedUp(int field);
    // The lookup file's buffer holds the record of the field's value again.
    void followHeld(int field);
    // The control's typed text checked and stored; false when refused.
    QCoro::Task<bool> edited(int field);
    QCoro::Task<> picked(int field);
    QCoro::Task<> lookupButton(int field);
    QCoro::Task<> pressOk();
    QCoro::Task<> complete();
    void history();
    QString historyKey() const;
    void closeNow();
    void restoreCopy();
    QCoro::Task<bool> primeNumber();
    bool writePrimed();

    const FormDeclaration &m_declaration;
    Window &m_host;
    int m_request;
    int m_response = 2;
    std::vector<Control> m_controls;
    QTabWidget *m_sheet = nullptr;
    QLabel *m_message = nullptr;
    QByteArray m_copy;
    std::vector<QByteArray> m_copyMemos;
    bool m_mayClose = false;
    bool m_accepting = false;
    bool m_queryMode = false;
    QueryCheck m_queryCheck;
    bool m_mayEdit = true;
    qint64 m_primed = 0;
    QHBoxLayout *m_buttons = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace win
