#include "DataFile.h"

namespace files {

namespace {
std::vector<DataFile *> &registry()
{
    static std::vector<DataFile *> files;
    return files;
}
} // namespace

DataFile::DataFile(const char *label, const char *prefix, const char *name, NameKind kind)
    : m_label(QString::fromLatin1(label)), m_prefix(QString::fromLatin1(prefix)),
      m_name(name ? QString::fromLatin1(name) : QString()), m_nameKind(kind)
{
    registry().push_back(this);
}

DataFile::~DataFile()
{
    auto &files = registry();
    std::erase(files, this);
}

const std::vector<DataFile *> &DataFile::all()
{
    return registry();
}

DataFile *DataFile::byLabel(QStringView label)
{
    for (auto *f : registry())
        if (label.compare(f->m_label, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

QString DataFile::fieldName(int field) const
{
    return m_prefix + u':' + layout().fields[field].name;
}

QString DataFile::keyName(int key) const
{
    return m_prefix + u':' + layout().keys[key].name;
}

int DataFile::fieldIndex(QStringView name) const
{
    const auto colon = name.indexOf(u':');
    if (colon >= 0 && name.left(colon).compare(m_prefix, Qt::CaseInsensitive) != 0)
        return -1;
    return layout().fieldIndex(name);
}

void DataFile::setName(const QString &name)
{
    m_name = name;
}

QString DataFile::name() const
{
    return m_name;
}

void DataFile::setHooks(std::function<std::unique_ptr<FileHooks>()> factory)
{
    m_hooks = std::move(factory);
}

} // namespace files
