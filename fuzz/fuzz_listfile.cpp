// A list file of any bytes: reading it never crashes nor hangs, and what it
// keeps is never more than the file held, each field one line of text.

#include "base/controlcharacters.h"
#include "run/listfile.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ListFileContents contents = readListRecords(buffer);
    qsizetype characters = 0;
    for (const ServerEntry &entry : contents.entries) {
        for (const QString *field : {&entry.name, &entry.address, &entry.port, &entry.ping, &entry.game}) {
            if (hasControlCharacter(*field))
                std::abort();
            characters += field->size();
        }
    }
    if (characters > qsizetype(size) || contents.entries.size() > qsizetype(size))
        std::abort();
    return 0;
}
