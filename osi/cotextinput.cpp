/*
 * Turns a text file into a sequence of numbers by walking a format string and the file side by
 * side. read() carries the walk: it resumes at the saved format position, counts plain skips, and
 * hands d steps to readField and the other steps to skipLine or skipPast, each after skipPending
 * has worked off the count. The format position, the pending count and the stream position persist
 * between calls; getState saves these three and setState puts them back. range() drives read() to
 * the end or the first error, then rewinds.
 */
#include "cotextinput.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The longest field, and the pieces that skips read.
constexpr int FieldLimit = 256;
const char* const Newlines = "\r\n";

inline char lower(char c)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool reachesFile(const char* format)
{
    for (const char* p = format; *p; ++p) {
        const char c = lower(*p);
        if (c == 'd' || c == 'n' || c == 't' || c == ' ' || c == ',')
            return true;
    }
    return false;
}

// Empty text counts as blank too, which readField relies on when nothing was left to read.
bool blank(const string_ext<char>& text)
{
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

// ---- OsiTextInputRange ------------------------------------------------------

void OsiTextInputRange::addToRange(double v)
{
    // The else-if suffices while minimum <= maximum. Starting from the default zeros, positive
    // values would leave the minimum at 0, so range() seeds both bounds with the first value.
    if (v > maximum)
        maximum = v;
    else if (v < minimum)
        minimum = v;
    sum += v;
    ++count;
}

double OsiTextInputRange::absoluteMaximum() const
{
    const double a = std::fabs(maximum);
    const double b = std::fabs(minimum);
    return a > b ? a : b;
}

double OsiTextInputRange::mean() const
{
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// ---- OsiTextInput -------------------------------------------------------------

OsiTextInput::OsiTextInput()
    : eof(true), errorFlag(false), gotValue(false), size(0), position(0), pending(0), columnNumber(1),
      lineNumber(1)
{
}

OsiTextInput::~OsiTextInput() = default;

bool OsiTextInput::open(const char* fileName, const char* format)
{
    // The earlier file is closed before the arguments are checked, so even a refused call leaves
    // the reader without a file.
    if (stream.isOpen())
        stream.close();
    eof = true;
    gotValue = false;
    // A format without a step that reaches the file would walk round and
    // round without ever reading.
    if (!fileName || !format || !reachesFile(format))
        return false;
    message.clear();
    name = fileName;
    fmt = format;
    position = 0;
    pending = 0;
    size = 0;
    const bool opened = stream.open(fileName, "r");
    eof = !opened;
    if (!opened)
        return false;
    const int64_t length = stream.length();
    // A length that is not positive is stored as 0.
    size = length > 0 ? length : 0;
    return true;
}

void OsiTextInput::addColumns(size_t bytes)
{
    // The sum is formed in 64 bits so that it can be compared with the 32-bit limit; the column
    // then sticks at that limit instead of overflowing.
    const int64_t next = static_cast<int64_t>(columnNumber) + static_cast<int64_t>(bytes);
    columnNumber = next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : static_cast<int32_t>(next);
}

void OsiTextInput::skipPending()
{
    if (pending <= 0 || stream.endOfFile())
        return;
    char scratch[FieldLimit];
    while (pending > 0) {
        const size_t want = pending < FieldLimit ? static_cast<size_t>(pending) : FieldLimit;
        const size_t got = stream.readSome(scratch, want);
        addColumns(got);
        // Subtracts what was asked for, not what came; a short read leaves the loop and drops the
        // remaining skips. A count of 600 is read as 256, 256 and 88.
        pending -= static_cast<int32_t>(want);
        if (got < want)
            break;
    }
    pending = 0;
}

size_t OsiTextInput::consumeRun(const char* delimiters)
{
    size_t count = 0;
    for (;;) {
        const int c = stream.peek();
        // The test for a zero byte is needed because strchr also finds the terminator of the
        // delimiter string, so a zero byte in the file would pass as a delimiter.
        if (c == EOF || c == '\0' || !std::strchr(delimiters, c))
            return count;
        char byte;
        stream.readSome(&byte, 1);
        ++count;
    }
}

// The rest of the line, however long, then the run of newline characters
// after it. The line count goes up once, whatever the run held.
void OsiTextInput::skipLine()
{
    string_ext<char> text, run;
    while (stream.readLine(text, FieldLimit, Newlines, &run)) {
        // An empty run means that the piece ended before any newline, so the loop reads on. A run
        // of exactly 256 may have been cut off at the limit, and consumeRun takes what is left of
        // it.
        if (!run.empty()) {
            if (run.size() == static_cast<size_t>(FieldLimit))
                consumeRun(Newlines);
            break;
        }
        if (stream.endOfFile())
            break;
    }
    columnNumber = 1;
    if (lineNumber < std::numeric_limits<int32_t>::max())
        ++lineNumber;
}

// Everything up to the next delimiter, however far, then its run. The line
// count stays, even over newlines.
void OsiTextInput::skipPast(char delimiter)
{
    const char set[2] = {delimiter, '\0'};
    string_ext<char> text, run;
    while (stream.readLine(text, FieldLimit, set, &run)) {
        // Text and delimiters both count as columns: skipping past commas in "ab,,3" adds 4.
        addColumns(text.size() + run.size());
        if (!run.empty()) {
            if (run.size() == static_cast<size_t>(FieldLimit))
                addColumns(consumeRun(set));
            break;
        }
        if (stream.endOfFile())
            break;
    }
}

double OsiTextInput::readField()
{
    const int32_t length = static_cast<int32_t>(fmt.size());
    int32_t run = 0;
    while (position + run < length && lower(fmt[position + run]) == 'd')
        ++run;
    // Only a single d can be ended by a delimiter. In "dd," the field is two characters wide and
    // the comma remains a step of its own; a lone d at the end of the format is one character
    // wide.
    const char next = run == 1 && position + 1 < length ? lower(fmt[position + 1]) : '\0';
    // Line and end column are kept apart because the counters move past the delimiter, perhaps to
    // a new line, before the conversion can fail and report them.
    const int32_t fieldLine = lineNumber;
    int32_t fieldEnd = columnNumber;
    string_ext<char> text;

    if (next == ' ' || next == ',' || next == 't' || next == 'n') {
        const char single[2] = {next == 't' ? '\t' : next, '\0'};
        const char* set = next == 'n' ? Newlines : single;
        string_ext<char> delimiters;
        if (!stream.readLine(text, FieldLimit, set, &delimiters))
            text.clear();
        size_t consumed = delimiters.size();
        if (consumed == static_cast<size_t>(FieldLimit))
            consumed += consumeRun(set);
        addColumns(text.size());
        fieldEnd = columnNumber;
        // Without a newline consumed, the field stopped at its limit or at the end of the file, so
        // the line is not counted as finished.
        if (next == 'n' && consumed > 0) {
            columnNumber = 1;
            if (lineNumber < std::numeric_limits<int32_t>::max())
                ++lineNumber;
        } else {
            addColumns(consumed);
        }
        // The delimiter's step is used up with the d. With "d,dn" on "1.5,2", the first call takes
        // "1.5" and the comma and leaves the position at 2, on the second d.
        position += 2;
    } else {
        const int32_t width = run < FieldLimit ? run : FieldLimit;
        char buffer[FieldLimit + 1];
        const size_t got = stream.readSome(buffer, static_cast<size_t>(width));
        buffer[got] = '\0';
        text = buffer;
        addColumns(got);
        fieldEnd = columnNumber;
        position += width;
        // A fixed-width field does not look past itself; looking at the
        // next byte lets the end of the file show with the last field.
        stream.peek();
    }

    // A field with nothing in it at the end of the file is no number and no
    // error: the file simply ended (after a last newline, say).
    if (blank(text) && stream.endOfFile())
        return 0.0;
    double value = 0.0;
    // Leading white space and trailing characters are accepted, so "12abc" gives 12.
    if (std::sscanf(text.c_str(), "%lg", &value) == 1) {
        gotValue = true;
        return value;
    }
    message.sprintf("ERROR : Cannot convert data \"%s\"\nat line %ld, column %ld", text.c_str(),
                    static_cast<long>(fieldLine), static_cast<long>(fieldEnd));
    errorFlag = true;
    return 0.0;
}

double OsiTextInput::read()
{
    gotValue = false;
    // This exit leaves eof as it was, so a loop over read() must test error() as well as
    // endOfFile().
    if (!stream.isOpen() || stream.error() || errorFlag)
        return 0.0;
    double value = 0.0;
    if (!stream.endOfFile()) {
        const int32_t length = static_cast<int32_t>(fmt.size());
        // Every pass over the format holds a step that reaches the file (open
        // refuses other formats), and each such step consumes at least one
        // byte or reaches the end of the file, so the walk ends.
        for (;;) {
            if (position >= length) {
                // Pending skips survive the wrap. With "dx" on "1a2b", the first call reads 1; the
                // second counts the x, starts over, skips the a and reads 2.
                position = 0;
                continue;
            }
            const char c = lower(fmt[position]);
            if (c == 'd') {
                skipPending();
                value = readField();
                break;
            }
            if (c == 'n') {
                skipPending();
                skipLine();
            } else if (c == 't' || c == ' ' || c == ',') {
                skipPending();
                skipPast(c == 't' ? '\t' : c);
            } else if (pending < std::numeric_limits<int32_t>::max()) {
                ++pending;
            }
            ++position;
            if (stream.endOfFile())
                break;
        }
    }
    skipPending();
    eof = stream.endOfFile();
    return value;
}

OsiTextInputRange OsiTextInput::range()
{
    OsiTextInputRange r;
    if (!stream.isOpen() || stream.error())
        return r;
    bool first = true;
    do {
        const double v = read();
        // In a do-while, continue goes to the loop condition, so the end of the file is still
        // noticed.
        if (!gotValue)
            continue;
        if (first) {
            // Sum and count start at zero because addToRange adds this first value as well. Values
            // 5 and 3 give maximum 5, minimum 3, sum 8 and count 2.
            r = OsiTextInputRange(v, v, 0.0, 0);
            first = false;
        }
        r.addToRange(v);
    } while (!eof && !errorFlag && !stream.error());
    stream.rewind();
    position = 0;
    pending = 0;
    eof = false;
    gotValue = false;
    return r;
}

bool OsiTextInput::reset()
{
    if (stream.isOpen())
        stream.rewind();
    message.clear();
    position = 0;
    pending = 0;
    columnNumber = 1;
    lineNumber = 1;
    eof = !stream.isOpen();
    gotValue = false;
    return true;
}

bool OsiTextInput::skipLines(int n)
{
    if (!stream.isOpen())
        return false;
    for (int i = 0; i < n && !stream.endOfFile(); ++i)
        skipLine();
    eof = stream.endOfFile();
    return true;
}

// Line and column are not part of the state, so after setState they carry on from their current
// values.
OsiTextInputState OsiTextInput::getState() const
{
    OsiTextInputState state;
    state.formatPosition = position;
    state.pendingSkips = pending;
    state.filePosition = stream.isOpen() && !stream.error() ? stream.tell() : -1;
    return state;
}

int OsiTextInput::setState(const OsiTextInputState& state)
{
    if (stream.isOpen()) {
        stream.clearError();
        if (state.filePosition >= 0)
            stream.seek(state.filePosition);
        eof = stream.endOfFile();
    }
    const int32_t length = static_cast<int32_t>(fmt.size());
    // A position equal to the length is allowed, since read() wraps it to the start; the clamp
    // covers a state taken under a longer format.
    position = state.formatPosition < 0 ? 0 : (state.formatPosition > length ? length : state.formatPosition);
    pending = state.pendingSkips < 0 ? 0 : state.pendingSkips;
    gotValue = false;
    return pending;
}
