// File utilities of the runtime library: file status records, directories,
// lock files, temporary file names, whole-file copies, the process
// environment, and opening a document with the desktop's default
// application.
//
// Nothing here prints, throws or locks: failures are false results, empty
// strings or all-zero status records. The environment, the working
// directory and the document opener are process-wide.
#pragma once

#include <sys/stat.h>

#include "string_ext.h"

class OsiFileStream;

// The platform's file status record (struct stat) and nothing more. A status
// that cannot be read leaves the record all zeros.
class OsiFileStatus : public stat
{
public:
    OsiFileStatus();
    // Zeros, then the status of path (null: zeros).
    explicit OsiFileStatus(const char* path);
    // Zeros, then the status of the stream's file, found by its file name.
    explicit OsiFileStatus(const OsiFileStream& stream);
    explicit OsiFileStatus(const OsiFileStream* stream);
    OsiFileStatus(const OsiFileStatus&) = default;
    OsiFileStatus& operator=(const OsiFileStatus&) = default;

    // Reads the status of the stream's file by its name into this record
    // (which is not zeroed first); false when it cannot be read, also for a
    // stream without a name.
    bool statusOf(const OsiFileStream& stream);
    bool statusOf(const OsiFileStream* stream);

protected:
    // stat(path) into this record; false for null or on failure.
    bool read(const char* path);
};

// A file status followed by the path it was taken from.
class OsiDirFileStatus : public OsiFileStatus
{
public:
    // Zeros, the status of path and the path (empty for null).
    explicit OsiDirFileStatus(const char* path);
    // The same for the stream's file name (null: zeros and an empty path).
    explicit OsiDirFileStatus(const OsiFileStream* stream);

    // Stores path and reads its status into the record (not zeroed first);
    // nothing for null.
    void fileAndPath(const char* path);

    string_ext<char> path;
};

// A directory: its path and its status.
class OsiDir
{
public:
    // The current directory, with an all-zero status (it is not read).
    OsiDir();
    // Zeros; for a non-null path, its status and the path.
    explicit OsiDir(const char* path);
    OsiDir(const OsiDir&) = default;
    OsiDir& operator=(const OsiDir&) = default;
    virtual ~OsiDir() = default;

    // Reads the status of path into the record and stores the path; false
    // for null or when the status cannot be read.
    bool directory(const char* path);
    // The status of the named file, zeros when it cannot be read. The name
    // is used as it stands, not resolved against this directory's path.
    OsiFileStatus status(const char* fileName) const;
    // Sets the file's access and modification times (seconds since the
    // epoch); false for null or on failure. The name is used as it stands.
    bool touchTime(const char* fileName, const long& accessTime, const long& modificationTime) const;

    const OsiFileStatus& directoryStatus() const { return dirStatus; }
    const string_ext<char>& path() const { return dirPath; }

private:
    OsiFileStatus dirStatus;
    string_ext<char> dirPath;
};

// A lock file: path + ".lck", created exclusively with mode 0600. At most
// one process (and one object) holds a given lock. A lock stays on disk until
// unlock or clearLock removes it: destroying the object closes its
// descriptor but leaves the lock file in place.
class OsiFileLock
{
public:
    OsiFileLock() = default;
    OsiFileLock(const OsiFileLock&) = delete;
    OsiFileLock& operator=(const OsiFileLock&) = delete;
    ~OsiFileLock();

    // Creates path (empty for null) + ".lck". False when it exists or cannot
    // be created; a lock already held is then kept. A success while a lock
    // is held releases the earlier lock.
    bool tryLock(const char* path);
    // Up to tries calls of tryLock, sleeping milliseconds after each failed
    // one, the last included; true at the first success. False at once for
    // tries below 1.
    bool lock(const char* path, int milliseconds, int tries);
    // When a lock is held: closes it and removes its file.
    void unlock();

    bool isLocked() const { return fd >= 0; }
    // The lock file's descriptor; -1 when no lock is held.
    int descriptor() const { return fd; }
    // The name of the lock file held, or of the last one tried.
    const string_ext<char>& lockName() const { return name; }

    // Whether path + ".lck" exists.
    static bool isLock(const char* path);
    // Removes path + ".lck", whoever made it.
    static void clearLock(const char* path);

private:
    string_ext<char> name;
    int fd = -1;
};

// A new temporary file named after a template path: its drive, directory and
// extension around the template's name followed by "tmp" and an eight-digit
// number (/tmp/data.txt gives /tmp/datatmp0000NNNN.txt). The file is created
// exclusively, empty and with mode 0600, so the name is the caller's alone;
// the caller uses it and removes it.
class OsiTemporaryFileName
{
public:
    explicit OsiTemporaryFileName(const char* templatePath);
    // Sets output to the created file's name, or to the empty string.
    OsiTemporaryFileName(const char* templatePath, string_ext<char>& output);
    virtual ~OsiTemporaryFileName() = default;

    // Tries up to 20 numbers; an existing name is never opened. False for a
    // null template, a template without a name part, 20 names that all
    // exist, or a file that cannot be created.
    bool createFileName(const char* templatePath);

    // The created file, or the last name tried.
    const string_ext<char>& fileName() const { return name; }
    bool found() const { return created; }

private:
    string_ext<char> name;
    bool created = false;
};

// Copies a whole file when constructed. The destination gets the source's
// owner permission bits only (mode & 0700); it is created with mode 0600, so
// it is never more open than that while being written. A copy onto the
// source itself (the same file, also through a link) is refused and leaves
// it untouched. Nothing happens for a null path or a source that cannot be
// opened.
class OsiFileCopy
{
public:
    OsiFileCopy(const char* sourcePath, const char* destinationPath);
    virtual ~OsiFileCopy() = default;

    // Whether every byte was copied and the permissions were set.
    bool succeeded() const { return ok; }

private:
    bool ok = false;
};

// The process environment.
class OsiEnviroment
{
public:
    // When the variable is set: its value in output, true. Otherwise false,
    // and output is left alone.
    bool getVar(string_ext<char>& output, const char* name) const;
    // Sets the variable to a copy of value. False for a null or empty name,
    // a name containing '=', or a failed change.
    bool setVar(const string_ext<char>& value, const char* name) const;
};

// Sets TZ to the empty string for the whole process; 0 on success. The
// library does this once when it is loaded.
int reset_time_zone();
// The result of emptying TZ when the library was loaded.
extern int ResetTimeZoneResult;

// Opens a document (a path or a URL) with the desktop's default application
// and returns at once, without waiting for it. The opener runs with the
// document as its one argument ("./" is put before a relative path that
// begins with '-'), standard input, output and error as its only open
// descriptors, and is never left as a zombie. Nothing happens for a null or
// empty path or one of 1024 bytes or more. True when the opener was started
// (it may still fail to run).
bool openHtmlFile(const char* path);

// The program that openHtmlFile runs, an absolute path (by default the
// distribution's xdg-open). Setting null or an empty text restores the
// default; a relative path is refused.
bool setDocumentOpener(const char* absolutePath);
const char* documentOpener();
