/*
 * Outside Windows, both checks use POSIX calls: stat follows symbolic links and tests the file
 * type, and opendir tests whether the folder may be listed. On Windows they fall back to
 * juce::File.
 */
#include "core/FileChecks.h"

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <sys/stat.h>
#endif

namespace FileChecks
{
bool isRegularFile (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

bool canListFolder (const juce::File& folder)
{
   #if JUCE_WINDOWS
    return folder.isDirectory();
   #else
    // Opening the directory stream is the permission test itself; it is closed at once because no
    // entry is read.
    auto* listing = ::opendir (folder.getFullPathName().toRawUTF8());

    if (listing == nullptr)
        return false;

    ::closedir (listing);
    return true;
   #endif
}
} // namespace FileChecks
