#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <cstring>

// The byte-level pieces of a page file: numbers as variable-length integers, coordinates
// in as few bytes as hold them exactly, text as UTF-8. Bytes are in this machine's order:
// a page file lives only as long as the run that wrote it.
namespace report {

// Appends to a buffer that keeps its capacity from page to page, so a long run
// allocates while its first pages grow the buffer and never after.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &buffer) : m_buffer(buffer) {}

    qsizetype size() const { return m_size; }
    QByteArrayView bytes() const { return QByteArrayView(m_buffer.constData(), m_size); }

    void byte(uint8_t value)
    {
        reserve(1);
        m_buffer.data()[m_size++] = char(value);
    }
    void varint(uint64_t value);
    void raw(const void *data, qsizetype size)
    {
        reserve(size);
        std::memcpy(m_buffer.data() + m_size, data, size_t(size));
        m_size += size;
    }
    template <typename T> void fixed(T value) { raw(&value, sizeof value); }
    // Overwrites bytes written earlier (an offset known only once the items are out).
    template <typename T> void fixedAt(qsizetype at, T value)
    {
        std::memcpy(m_buffer.data() + at, &value, sizeof value);
    }
    // Up to four coordinates behind one byte that says how each is stored.
    void coordinates(const double *values, int count);
    void coordinate(double value) { coordinates(&value, 1); }
    void text(QStringView text);

private:
    void reserve(qsizetype more)
    {
        if (m_size + more > m_buffer.size())
            grow(more);
    }
    void grow(qsizetype more);

    QByteArray &m_buffer;
    qsizetype m_size = 0;
};

// Reads what ByteWriter wrote; any read past the end marks the reader failed and
// gives zeros from then on.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size())
    {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_end; }
    qsizetype remaining() const { return m_end - m_at; }

    uint8_t byte()
    {
        if (!take(1))
            return 0;
        return uint8_t(m_at[-1]);
    }
    uint64_t varint();
    template <typename T> T fixed()
    {
        T value{};
        if (take(sizeof value))
            std::memcpy(&value, m_at - sizeof value, sizeof value);
        return value;
    }
    // The next `size` bytes, left in place.
    QByteArrayView raw(qsizetype size)
    {
        if (!take(size))
            return {};
        return QByteArrayView(m_at - size, size);
    }
    void coordinates(double *values, int count);
    double coordinate()
    {
        double value = 0;
        coordinates(&value, 1);
        return value;
    }
    QString text();

private:
    bool take(qsizetype size)
    {
        if (m_failed || size < 0 || size > m_end - m_at) {
            m_failed = true;
            return false;
        }
        m_at += size;
        return true;
    }

    const char *m_at;
    const char *m_end;
    bool m_failed = false;
};

} // namespace report
