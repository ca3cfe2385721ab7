#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// What the program's procedures call a thread, without any widget: the state that
// each top-level window has for itself. Modules keep their per-context state in the
// slot store (file instances, use counters, bound names, trigger images ...); the
// window framework creates one Context per procedure started "on a new thread".
// All contexts live on the GUI thread; exactly one is current at a time.
class Context
{
public:
    Context();
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // The current context. There is always one: the process's first context is
    // created on demand and stays current until another is made current.
    static Context &current();
    static void setCurrent(Context *context); // nullptr returns to the first context
    static Context &main();

    int id() const { return m_id; }

    // Per-context state of type T, created (default-constructed) on first use and
    // destroyed with the context, last created first.
    template <class T> T &slot()
    {
        const size_t type = slotType<T>();
        if (type < m_byType.size() && m_byType[type])
            return *static_cast<T *>(m_byType[type]->object());
        auto holder = std::make_unique<Holder<T>>();
        holder->type = type;
        T &ref = holder->value;
        if (type >= m_byType.size())
            m_byType.resize(type + 1, nullptr);
        m_byType[type] = holder.get();
        m_slots.push_back(std::move(holder));
        return ref;
    }
    template <class T> T *findSlot()
    {
        const size_t type = slotType<T>();
        return type < m_byType.size() && m_byType[type] ? static_cast<T *>(m_byType[type]->object())
                                                        : nullptr;
    }

    // GLO:Solicitacao, GLO:Resposta and GLO:SolicitacaoVCR.
    int32_t solicitacao = 0;
    int32_t resposta = 0;
    int32_t solicitacaoVCR = 0;

    // FRGLO:ProcedureQueue: names of the procedures open in this context, in opening
    // order, each cut to 14 characters.
    static constexpr int procedureNameSize = 14;
    void pushProcedure(const QString &name);
    void popProcedure(); // removes the last entry
    const QStringList &procedureQueue() const { return m_procedures; }
    QString lastProcedure() const;

private:
    struct SlotBase
    {
        virtual ~SlotBase() = default;
        virtual void *object() = 0;
        size_t type = 0;
    };
    // A number for each slot type, given at its first use: slots are looked up on
    // every file operation, so by index rather than by a hashed type name.
    static size_t nextSlotType();
    template <class T> static size_t slotType()
    {
        static const size_t type = nextSlotType();
        return type;
    }
    template <class T> struct Holder : SlotBase
    {
        T value{};
        void *object() override { return &value; }
    };

    int m_id;
    std::vector<std::unique_ptr<SlotBase>> m_slots; // in creation order
    std::vector<SlotBase *> m_byType;
    QStringList m_procedures;
};

// Makes a context current for a scope and restores the previous one after.
class ContextScope
{
public:
    explicit ContextScope(Context &context);
    ~ContextScope();
    ContextScope(const ContextScope &) = delete;
    ContextScope &operator=(const ContextScope &) = delete;

private:
    Context *m_previous;
};

} // namespace rt
