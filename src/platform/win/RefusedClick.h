#pragma once

namespace win {

// A click that leaves an entry whose check refuses what it holds does nothing more: the
// toolkit moves the keyboard before it hands the press to the control clicked, so the
// press (and the release that would press a button) is taken away here while the check's
// refusal is still inside that move.
class RefusedClick
{
public:
    // The check of an entry left by a click runs inside this scope.
    class Leaving
    {
    public:
        explicit Leaving(bool byClick);
        ~Leaving();
        Leaving(const Leaving &) = delete;
        Leaving &operator=(const Leaving &) = delete;

    private:
        bool m_previous;
    };

    // The check refused: when it runs inside a click's move of the keyboard, the rest of
    // that click goes nowhere.
    static void refused();
};

} // namespace win
