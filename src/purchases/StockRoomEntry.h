#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class ProcedureWindow;
}

namespace purchases {

// The stock-room line of the NF-e windows: "Trevolandime:", the code `?Numero1` ("n04"),
// the lookup `?CallLookup` (whatever is registered as "PesquisaTrevolandimes") and the
// name `?LOC:TREVOLANDIME`. A code other than 0 must be a registered stock room or be
// chosen in the lookup.
class StockRoomEntry
{
public:
    explicit StockRoomEntry(QString caption) : m_caption(std::move(caption)) {}

    void build(QGridLayout *grid, int row, shell::ProcedureWindow &window);
    QLineEdit *entry() const { return m_code; }
    int code() const;
    void setCode(int code);

    // The name beside the code, when the code is a registered stock room.
    bool showName(); // false: another station's lock kept the stock room from being read
    // A code that is not registered opens the lookup; a cancel there keeps the focus.
    QCoro::Task<> entered();
    // True when a stock room was chosen.
    QCoro::Task<bool> lookup();
    // The "..." pressed: the lookup, then the focus where typing goes on.
    QCoro::Task<> lookupButton();
    // Before the window's action: true with a registered stock room; otherwise the lookup
    // or the message, and the focus back on the code.
    QCoro::Task<bool> accept();

private:
    QString m_caption;
    QLineEdit *m_code = nullptr;
    QLabel *m_name = nullptr;
    bool m_lookingUp = false;
};

} // namespace purchases
