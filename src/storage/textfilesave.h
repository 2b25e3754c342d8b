#pragma once

#include "storage/atomicfile.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// The save of a playlist file of any format, up to its last step: the text
// is written whole into a temporary file beside the target, and the file
// handed back is to be committed (synced and put in place, from any thread;
// see CommitQueue). A link to a file is kept and the file it leads to
// replaced; a write-protected file is refused, never replaced; what earlier
// saves of it left when they were killed is removed.
// A character device (/dev/null, /dev/full) is written into at once, never
// replaced, and gives no file; another kind of special file is refused.
namespace textfilesave {

// Takes the next piece of the text; false when it could not be written.
using Sink = std::function<bool(QByteArrayView)>;
// Hands the whole text to the sink in pieces; false when the sink refused one.
using Producer = std::function<bool(const Sink &)>;

struct Written
{
    std::unique_ptr<AtomicFile> file;
    QString error; // "" on success, else the reason
};

Written writeUncommitted(const QString &fileName, const Producer &produce);
// The last step of a save: commits the file written (none for a device);
// "" on success, else the reason, the earlier step's too.
QString commit(Written written);

} // namespace textfilesave
