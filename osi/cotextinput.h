// OsiTextInput: reads numbers out of a text file, one per call, under the
// direction of a short format.
//
// Each character of the format is one step (letters in either case):
//   d       read one number (a field); read() returns its value
//   n       skip the rest of the line and the newline characters after it
//   t       skip up to and past the next tab (and the tabs right after it)
//   blank, comma
//           skip up to and past the next occurrence of that character (and
//           its repeats right after it)
//   other   skip one character of the file before the next step that reads
//           or skips
// At the end of the format the reader starts over from its beginning, so one
// format describes one record of a file of many. The character after a d
// decides how far the field reaches: up to a blank, a comma, a tab or the end
// of the line (the run of that delimiter is consumed), or, for anything else,
// a fixed width of as many characters as there are d letters in the run (at
// most 256). A field ended by a character holds at most 256 characters; the
// rest of a longer one stays for the next step. Fields are converted with
// "%lg". Carriage returns count as newline characters, so files with CRLF
// line ends read as the same file with LF ones.
//
// The reader counts lines and columns (in bytes) for its error message: a
// field that is not a number sets the error flag and the message, and from
// then on every read() returns 0.0. A format must hold at least one step that
// reaches the file (d, n, t, a blank or a comma); open() refuses any other.
#pragma once

#include "cofilestream.h"
#include "string_ext.h"

#include <cstdint>

// A snapshot of the reading position: the next step of the format (an offset
// into it), the characters still to skip, and the file position (-1 when
// there is none: no file, or the stream's error indicator was set).
struct OsiTextInputState
{
    int32_t formatPosition = 0;
    int32_t pendingSkips = 0;
    int64_t filePosition = -1;
};

// Largest, smallest, sum and count of a set of values.
class OsiTextInputRange
{
public:
    OsiTextInputRange() : maximum(0.0), minimum(0.0), sum(0.0), count(0) {}
    // The larger of a and b is the maximum, the smaller the minimum.
    OsiTextInputRange(double a, double b, double sumValue, int64_t countValue)
        : maximum(a > b ? a : b), minimum(a > b ? b : a), sum(sumValue), count(countValue)
    {
    }
    OsiTextInputRange(const OsiTextInputRange& other) = default;
    OsiTextInputRange& operator=(const OsiTextInputRange& other) = default;

    // A value above the maximum becomes the maximum, otherwise one below the
    // minimum becomes the minimum; every value is summed and counted.
    void addToRange(double v);
    // The larger of |maximum| and |minimum|.
    double absoluteMaximum() const;
    // sum / count, 0.0 for no values.
    double mean() const;

    double maximum;
    double minimum;
    double sum;
    int64_t count;
};

class OsiTextInput
{
public:
    // No file: end of file, no error, line 1, column 1.
    OsiTextInput();
    OsiTextInput(const OsiTextInput&) = delete;
    OsiTextInput& operator=(const OsiTextInput&) = delete;
    virtual ~OsiTextInput();

    // Closes any open file, then opens fileName for reading under the
    // format. False for a null name, a null format or one without a step
    // that reaches the file (nothing else changes, but an earlier file is
    // closed), and for a file that cannot be opened. Line, column and the
    // error flag are left as they were.
    bool open(const char* fileName, const char* format);

    // The next number; 0.0 at the end of the file, after an error, and
    // without a file. valueRead() tells whether a number was read.
    double read();
    // Statistics over the numbers from here to the end of the file; then the
    // reader goes back to the start of the file and of the format (line,
    // column, the error flag and message stay). All zero without a file or
    // after a stream error.
    OsiTextInputRange range();
    // Back to the start of the file and the format, line 1, column 1, no
    // error message (the error flag stays). True.
    bool reset();
    // Skips n lines as the n step does; false without a file.
    bool skipLines(int n);

    OsiTextInputState getState() const;
    // Goes back to a saved position (a state without a file position keeps
    // the file where it is); returns the pending skips.
    int setState(const OsiTextInputState& state);

    bool endOfFile() const { return eof; }
    bool error() const { return errorFlag; }
    bool valueRead() const { return gotValue; }
    int64_t fileSize() const { return size; }
    const string_ext<char>& errorMessage() const { return message; }
    const string_ext<char>& fileName() const { return name; }
    const string_ext<char>& format() const { return fmt; }
    int32_t line() const { return lineNumber; }
    int32_t column() const { return columnNumber; }

private:
    void skipPending();
    void skipLine();
    void skipPast(char delimiter);
    // Consumes the rest of a run of delimiters (readLine takes at most its
    // limit of them); the number of bytes consumed.
    size_t consumeRun(const char* delimiters);
    double readField();
    void addColumns(size_t bytes);

    bool eof;
    bool errorFlag;
    bool gotValue;
    int64_t size;
    string_ext<char> message;
    string_ext<char> name;
    string_ext<char> fmt;
    int32_t position;
    int32_t pending;
    int32_t columnNumber;
    int32_t lineNumber;
    OsiFileStream stream;
};
