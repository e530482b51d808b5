#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InputFile
{
namespace
{
juce::Result fail (const juce::String& reason) { return juce::Result::fail (reason); }

juce::Result failWithErrno() { return fail (std::strerror (errno)); }

juce::String tooLarge (juce::int64 maxBytes)
{
    return "larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
}

juce::String seconds (double s)
{
    return juce::String (s, s == std::floor (s) ? 0 : 1) + " s";
}

juce::Result readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    if (file.getSize() > maxBytes)
        return fail (tooLarge (maxBytes));

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return fail (in.getStatus().getErrorMessage());

    // The size can grow between the check and the read: the read stops one byte past the limit.
    if (in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1) > (size_t) maxBytes)
        return fail (tooLarge (maxBytes));

    return juce::Result::ok();
}

/** Closes a descriptor when it goes out of scope. */
struct Descriptor
{
    int fd = -1;
    ~Descriptor() { if (fd >= 0) ::close (fd); }
};

/** Reads a pipe until its writer closes it. Opened without O_NONBLOCK, a FIFO with no writer
    would block in open() for ever; opened with it, read() returns 0 both at the end of the data
    and while no writer has ever come, so the end is only believed after poll() has reported the
    pipe ready: Linux reports nothing at all on a FIFO that no writer has opened since this
    reader did, POLLIN once there are bytes, and POLLHUP once every writer that came has gone (at
    once for a pipe whose writer finished before the open, as process substitution often gives). */
juce::Result readPipe (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    Descriptor pipe { ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) };

    if (pipe.fd < 0)
        return failWithErrno();

    // The path was a pipe when it was looked at; make sure it still is what was opened.
    struct stat info {};

    if (::fstat (pipe.fd, &info) != 0)
        return failWithErrno();

    if (! S_ISFIFO (info.st_mode))
        return fail ("not a regular file or a pipe");

    using Clock = std::chrono::steady_clock;
    const auto waitSeconds = pipeWaitSeconds();
    const auto wait = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (waitSeconds));
    auto giveUpAt = Clock::now() + wait;

    juce::MemoryOutputStream received (data, false);
    char chunk[65536];

    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (giveUpAt - Clock::now()).count();

        if (left <= 0)
            return fail ("nothing came through the pipe for " + seconds (waitSeconds)
                         + (received.getDataSize() == 0 ? " (no writer?)" : " (the writer has not closed it)"));

        pollfd ready { pipe.fd, POLLIN, 0 };
        const auto polled = ::poll (&ready, 1, (int) std::min<long long> (left, 1000 * 1000));

        if (polled < 0 && errno != EINTR)
            return failWithErrno();

        if (polled <= 0)
            continue;

        if ((ready.revents & (POLLERR | POLLNVAL)) != 0)
            return fail ("the pipe failed");

        // Ready: read what is there. 0 now means every writer has gone, EAGAIN that one is still
        // writing.
        for (;;)
        {
            const auto room = (juce::int64) maxBytes + 1 - (juce::int64) received.getDataSize();
            const auto n = ::read (pipe.fd, chunk, (size_t) std::min<juce::int64> ((juce::int64) sizeof (chunk), room));

            if (n > 0)
            {
                received.write (chunk, (size_t) n);

                if ((juce::int64) received.getDataSize() > maxBytes)
                    return fail (tooLarge (maxBytes));

                giveUpAt = Clock::now() + wait;
                continue;
            }

            if (n == 0)
            {
                received.flush();
                return juce::Result::ok();
            }

            if (errno == EINTR)
                continue;

            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;

            return failWithErrno();
        }
    }
}
} // namespace

double pipeWaitSeconds()
{
    if (const auto* text = std::getenv ("OSTREL_PIPE_WAIT_SECONDS"))
    {
        const auto value = juce::String (text).trim();

        if (value.containsOnly ("0123456789.") && value.containsAnyOf ("123456789"))
        {
            const auto s = value.getDoubleValue();

            if (s > 0.0 && s <= 24.0 * 3600.0)
                return s;
        }
    }

    return defaultPipeWaitSeconds;
}

bool isPipe (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

juce::Result read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT ? fail ("no such file") : failWithErrno();

    if (S_ISREG (info.st_mode))
        return readRegularFile (file, maxBytes, data);

    if (S_ISFIFO (info.st_mode))
        return readPipe (file, maxBytes, data);

    return fail (S_ISDIR (info.st_mode) ? "a folder, not a file" : "not a regular file or a pipe");
}
} // namespace InputFile
