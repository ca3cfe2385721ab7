#pragma once

namespace files {

class DataFile;

// BIND of a file's record: its fields become known to filters as "PREFIX:FIELD" in
// the current procedure's scope of the current context, reading this context's
// record buffer at evaluation time.
class DataFileBinding
{
public:
    static void bind(DataFile &file);
    static void unbind(DataFile &file);
};

} // namespace files
