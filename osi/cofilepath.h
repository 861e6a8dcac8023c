// Paths and the working directory.
//
// Paths are single-byte text. '/' separates directories; when a path is
// split, '~' also ends its directory part, and everything up to the first
// ':' counts as a drive (so a POSIX name that contains ':' splits into a
// "drive" too). Nothing here throws or prints: failures are false results
// and empty strings.
#pragma once

#include <list>

#include "string_ext.h"

// One entry per directory level, outermost first, without separators. The
// list stands for a path from the root.
typedef std::list<string_ext<char>> OsiDirectoryList;

class OsiFilePath
{
public:
    OsiFilePath() = default;
    OsiFilePath(const char* path) { split(path); }
    OsiFilePath(const OsiFilePath&) = default;
    OsiFilePath& operator=(const OsiFilePath&) = default;
    virtual ~OsiFilePath() = default;

    // Replaces the four parts with those of path (null: all empty).
    //  - leading blanks and double quotes are skipped;
    //  - drive: up to and including the first ':', when there is one;
    //  - directory: after the drive, up to and including the last '/' or '~';
    //  - extension: from the last '.' of the rest that is not its first
    //    character, up to a double quote after it or the end;
    //  - name: the rest before the extension (all of it, quotes included,
    //    when there is no extension).
    void split(const char* path);
    // output = [drive] directory name extension.
    void join(string_ext<char>& output, bool withDrive) const;
    // The path made absolute against the process's current directory:
    // "/", each directory level and "/", then name and extension; the drive
    // is not used. The result tells whether this path's directory used a
    // navigation entry ("./", "../" or a leading "~/"); false also when the
    // current directory cannot be read (the output is then empty).
    bool joinAbsolute(string_ext<char>& output) const;
    // Applies a directory text to list, in place:
    //  - a leading '/' replaces the list with the root;
    //  - a leading "~/" replaces it with $HOME (taken literally: a '~' in
    //    HOME is not expanded again);
    //  - "./" is skipped and "../" drops the last entry (nothing when the
    //    list is empty);
    //  - other entries are appended; runs of '/' count as one.
    // Returns true when the text used "./", "../" or a leading "~/" (or
    // began with ".\" or "..\").
    bool buildDirectoryList(OsiDirectoryList& list, const string_ext<char>& text) const;

    string_ext<char> drive;
    string_ext<char> directory;
    string_ext<char> name;
    string_ext<char> extension;
};

// Changes the process's current directory for its lifetime. The current
// directory is process-wide: objects made with a path must be destroyed in
// the reverse order of their making.
class OsiWorkingDir
{
public:
    // Stands for the current directory; changes nothing.
    OsiWorkingDir();
    // Changes the current directory to path (null: no change). When that
    // fails, the object stands for the current directory and changes
    // nothing.
    explicit OsiWorkingDir(const char* path);
    OsiWorkingDir(const OsiWorkingDir&) = delete;
    OsiWorkingDir& operator=(const OsiWorkingDir&) = delete;
    // Goes back to the directory that was current when the object was made,
    // when the constructor changed it.
    virtual ~OsiWorkingDir();

    bool changed() const { return changedDirectory; }
    const string_ext<char>& workingDirectory() const { return working; }
    const string_ext<char>& previousDirectory() const { return previous; }

    // directory (empty for null) + "/" + name: when that path exists, it is
    // stored in output and the result is true; output is left alone
    // otherwise.
    bool testPath(const char* name, const char* directory, string_ext<char>& output) const;
    // Resolves a file name against this object's working directory:
    //  - a name whose directory begins with '/' (or a backslash) is taken
    //    as it stands: output is that path, true when it exists;
    //  - otherwise working directory + "/" + name, true when it exists;
    //  - otherwise, when searchPath is set, the first entry of $PATH in
    //    which the name exists (an empty entry tests "/" + name).
    // A name without a drive takes the working directory's drive.
    bool findAbsoluteFilePath(string_ext<char>& output, const char* fileName, bool searchPath) const;

private:
    bool changedDirectory = false;
    string_ext<char> working;
    string_ext<char> previous;
    int previousHandle = -1; // the previous directory, to go back to
};

// The text that a result holder computed, and ways to read it.
class OsiPathResult
{
public:
    virtual ~OsiPathResult() = default;
    const string_ext<char>& value() const { return result; }
    operator const string_ext<char>&() const { return result; }
    const char* c_str() const { return result.c_str(); }
    bool empty() const { return result.empty(); }

protected:
    string_ext<char> result;
};

// The file-name part of a path: the text after its last backslash; when
// there is none, after its last '/'; when there is neither, the whole path.
// Empty for null.
class OsiFileNameFromPath : public OsiPathResult
{
public:
    explicit OsiFileNameFromPath(const char* path);
};

// The full path of an executable found along $PATH: a regular file with the
// owner-execute permission bit that the calling process may execute.
class OsiExecFilePath : public OsiPathResult
{
public:
    OsiExecFilePath() = default;
    explicit OsiExecFilePath(const char* name) { findPath(name); }

    // Stores the first hit along $PATH (an empty entry tests "/" + name);
    // empty and false when there is none, for a null name or without PATH.
    bool findPath(const char* name);
    // directory (empty for null) + "/" + name, when executable: stored in
    // output, true.
    bool testPath(const char* name, const char* directory, string_ext<char>& output) const;
};

// A configuration folder, made when missing, ending in "/": the named folder
// inside the user's application-support folder, or the machine-wide one
// when localDomain is set (see osx_get_application_support_path). Empty when
// the name is null or the folder cannot be found or made.
class OsiConfigPath : public OsiPathResult
{
public:
    OsiConfigPath(const char* folder, bool localDomain);
};

// The drive and directory part of a path.
class OsiPathFromFile : public string_ext<char>
{
public:
    explicit OsiPathFromFile(const char* path);
};
