#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** One file the renderer writes, written under a hidden temporary name beside its target and moved
    into place only once every byte of it is known to be on disk, so that the user's existing file
    is never emptied or cut short by a full disk, a failed write or an interrupted run.

    Every write, the flush, the sync and the close are checked; the first failure is kept and
    reported by finish(). Until commit() the temporary is removed by the destructor and, when the
    process is stopped by SIGINT, SIGTERM or SIGHUP, by the handlers removeOnSignals() installs.
    The renderer's one thread only. */
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);
    ~OutputFile();

    /** Creates the temporary file; it takes the target's permissions when the target exists. */
    juce::Result open();

    /** A stream writing to the temporary (after open()). Failures are recorded here, so a stream
        owned by someone who ignores them (a WAV writer finishing its header) loses none. Delete it
        before finish(). */
    std::unique_ptr<juce::OutputStream> createStream();

    /** Syncs and closes the temporary: fails when anything written did not reach the disk. */
    juce::Result finish();

    /** Moves the finished temporary over the target. */
    juce::Result commit();

    /** Installs the handlers that remove every temporary not yet committed when the process is
        interrupted (SIGINT, SIGTERM, SIGHUP), then let the signal end the process as it would have. */
    static void removeOnSignals();

private:
    class Stream;

    void recordFailure (int errorNumber);
    juce::Result failure() const;

    juce::File target, temporary;
    int descriptor = -1;
    int firstError = 0;
    int slot = -1;   // in the table the signal handlers read
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
