/*
 * Writes each render output through a temporary sibling file and renames it over the target only
 * after it has been synced and closed. open() records the temporary's path in a fixed table, then
 * creates the file exclusively and keeps its descriptor. Stream buffers writes in 64 KiB chunks
 * and reports every write or seek error to its owner's firstError. finish() syncs and closes the
 * file, and commit() renames it and frees its table slot. The signal handler reads the same table,
 * so a temporary stays listed from open() until commit() or destruction.
 */
#include "OutputFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** The temporaries the signal handlers remove: fixed storage, read without locks or allocation. */
constexpr int maxTemporaries = 4;
// A path of this many bytes or more is refused by claimSlot rather than cut short, since the copy
// must also hold the terminating zero.
constexpr size_t maxPathBytes = 4096;
char temporaryPaths[maxTemporaries][maxPathBytes];
std::atomic<bool> slotInUse[maxTemporaries];

// Returns the first free slot's index, or -1 when the path does not fit or every slot is taken;
// open() reports both cases as a path too long.
int claimSlot (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();

    if (path.size() >= maxPathBytes)
        return -1;

    for (int i = 0; i < maxTemporaries; ++i)
    {
        if (! slotInUse[i].load())
        {
            // The path is copied before the flag is set, so the handler never sees a set flag over
            // a half-copied path.
            std::memcpy (temporaryPaths[i], path.c_str(), path.size() + 1);
            slotInUse[i].store (true);
            return i;
        }
    }

    return -1;
}

void releaseSlot (int slot)
{
    if (slot >= 0)
        slotInUse[slot].store (false);
}

// Removes each listed temporary, then restores the default action and raises the signal again, so
// the process ends as that signal would have ended it.
extern "C" void removeTemporariesAndStop (int signalNumber)
{
    for (int i = 0; i < maxTemporaries; ++i)
        if (slotInUse[i].load())
            ::unlink (temporaryPaths[i]);

    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}

// For song.wav this gives .song.wav.partial- followed by the process ID, a dash and a random hex
// number; open() uses O_EXCL, so an existing file of that name makes open() fail instead of being
// overwritten.
juce::File temporaryFor (const juce::File& target)
{
    // Hidden, beside the target (so that the move is a rename within one file system) and unique.
    const auto name = "." + target.getFileName() + ".partial-" + juce::String (::getpid()) + "-"
                      + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return target.getSiblingFile (name);
}
} // namespace

//==============================================================================
class OutputFile::Stream : public juce::OutputStream
{
public:
    explicit Stream (OutputFile& o) : owner (o) {}
    ~Stream() override { flush(); }

    // Retries writes interrupted by a signal and continues after short writes; a write of zero
    // bytes counts as EIO. Once the owner holds an error nothing more is written, and the pending
    // bytes are dropped either way.
    void flush() override
    {
        const auto* data = buffer.data();
        size_t left = used;

        while (left > 0 && owner.firstError == 0)
        {
            const auto written = ::write (owner.descriptor, data, left);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
            {
                owner.recordFailure (written < 0 ? errno : EIO);
                break;
            }

            data += written;
            left -= (size_t) written;
        }

        used = 0;
    }

    // With used at 60000 and 10000 more bytes, 70000 exceeds 65536, so the buffer is flushed first
    // and the 10000 start a fresh one. A write of 150000 bytes flushes what is pending, then goes
    // out in chunks of 65536, 65536 and 18928.
    bool write (const void* data, size_t numBytes) override
    {
        if (owner.firstError != 0)
            return false;

        if (used + numBytes > buffer.size())
            flush();

        if (numBytes >= buffer.size())
        {
            // Large writes go straight through the buffer's flush.
            const auto* bytes = static_cast<const char*> (data);

            while (numBytes > 0 && owner.firstError == 0)
            {
                const auto part = std::min (numBytes, buffer.size());
                std::memcpy (buffer.data(), bytes, part);
                used = part;
                flush();
                bytes += part;
                numBytes -= part;
            }
        }
        else
        {
            std::memcpy (buffer.data() + used, data, numBytes);
            used += numBytes;
        }

        position += (juce::int64) numBytes;
        return owner.firstError == 0;
    }

    juce::int64 getPosition() override  { return position; }

    // Pending bytes are flushed before seeking because they belong at the old position.
    bool setPosition (juce::int64 newPosition) override
    {
        flush();

        if (owner.firstError != 0)
            return false;

        if (::lseek (owner.descriptor, (off_t) newPosition, SEEK_SET) < 0)
        {
            owner.recordFailure (errno);
            return false;
        }

        position = newPosition;
        return true;
    }

private:
    OutputFile& owner;
    std::array<char, 1 << 16> buffer {};
    size_t used = 0;
    juce::int64 position = 0;
};

//==============================================================================
OutputFile::OutputFile (const juce::File& t) : target (t), temporary (temporaryFor (t)) {}

// The descriptor is closed without a sync and no error is reported; a temporary that was never
// committed is deleted, so an abandoned run leaves nothing new.
OutputFile::~OutputFile()
{
    if (descriptor >= 0)
        ::close (descriptor);

    if (! committed)
        temporary.deleteFile();

    releaseSlot (slot);
}

juce::Result OutputFile::open()
{
    slot = claimSlot (temporary);

    if (slot < 0)
        return juce::Result::fail ("cannot write " + target.getFullPathName() + ": path too long");

    struct stat existing {};
    // An existing target's permission bits, setuid and sticky included, are reused; a new target
    // starts from 0666, which the umask narrows as usual.
    const auto mode = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0 ? (mode_t) (existing.st_mode & 07777) : (mode_t) 0666;
    descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

    if (descriptor < 0)
    {
        recordFailure (errno);
        return failure();
    }

    if (mode != 0666)
        ::fchmod (descriptor, mode);   // the umask would otherwise narrow the target's permissions

    return juce::Result::ok();
}

std::unique_ptr<juce::OutputStream> OutputFile::createStream()
{
    jassert (descriptor >= 0);
    return std::make_unique<Stream> (*this);
}

// The descriptor is marked closed even when close fails, so a second call syncs nothing and
// returns the same first error.
juce::Result OutputFile::finish()
{
    if (descriptor >= 0)
    {
        if (::fsync (descriptor) != 0)
            recordFailure (errno);

        if (::close (descriptor) != 0)
            recordFailure (errno);

        descriptor = -1;
    }

    return firstError == 0 ? juce::Result::ok() : failure();
}

juce::Result OutputFile::commit()
{
    // Refuses until finish() has closed the descriptor and after any recorded error, so only a
    // fully synced file replaces the target.
    if (firstError != 0 || descriptor >= 0)
        return failure();

    if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        recordFailure (errno);
        return failure();
    }

    committed = true;
    releaseSlot (slot);
    slot = -1;
    return juce::Result::ok();
}

void OutputFile::removeOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndStop;
    sigemptyset (&action.sa_mask);

    for (auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction (signalNumber, &action, nullptr);
}

// Only the first error is kept, and an error number of zero becomes EIO so that a failure is never
// read as success.
void OutputFile::recordFailure (int errorNumber)
{
    if (firstError == 0)
        firstError = errorNumber != 0 ? errorNumber : EIO;
}

juce::Result OutputFile::failure() const
{
    return juce::Result::fail ("cannot write " + target.getFullPathName() + ": " + juce::String (std::strerror (firstError)));
}
