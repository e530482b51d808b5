/* A full disk for one file, without root or a small file system: preloaded into a program
   (LD_PRELOAD), it makes every write to a file whose path contains OSTREL_NOSPACE_MATCH fail with
   ENOSPC, as a full disk does. Other files, pipes and terminals are written as usual. Tests of the
   renderer use it to show that a failed write is reported and leaves the user's files as they were. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static int matches (int fd)
{
    const char* pattern = getenv ("OSTREL_NOSPACE_MATCH");
    char link[64], path[PATH_MAX];

    if (pattern == NULL || *pattern == '\0')
        return 0;

    snprintf (link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink (link, path, sizeof path - 1);

    if (length <= 0)
        return 0;

    path[length] = '\0';
    return strstr (path, pattern) != NULL;
}

ssize_t write (int fd, const void* data, size_t size)
{
    static ssize_t (*real) (int, const void*, size_t);

    if (real == NULL)
        real = (ssize_t (*) (int, const void*, size_t)) dlsym (RTLD_NEXT, "write");

    if (size > 0 && matches (fd))
    {
        errno = ENOSPC;
        return -1;
    }

    return real (fd, data, size);
}

ssize_t writev (int fd, const struct iovec* parts, int count)
{
    static ssize_t (*real) (int, const struct iovec*, int);

    if (real == NULL)
        real = (ssize_t (*) (int, const struct iovec*, int)) dlsym (RTLD_NEXT, "writev");

    if (count > 0 && matches (fd))
    {
        errno = ENOSPC;
        return -1;
    }

    return real (fd, parts, count);
}
