// The particle path file: a card file of paths (points with a time and
// optional data set values each) and their codes. Only read, never written.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/temp_directory.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/modpath/particles/value_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr const char* kMemoryText = "Error:  Not enough memory in ptiReadParticlePathFile.";
// Point arrays grow by this fixed step, so a path of 45 points is grown three times, to 20, 40 and
// then 60 slots.
constexpr int kPointGrowth = 20;
constexpr int kProgressLines = 10000;

// Carriage return is in the list, so a line that ends in CRLF gives the same tokens as one that
// ends in a bare LF.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// The tokens of one line: separated by blanks, tabs and commas; a token in
// double quotes may hold blanks and loses its quotes.
class Tokens {
public:
    // Just a view is kept, so the text behind the line must outlive this object and the tokens it
    // hands out.
    explicit Tokens(std::string_view line) : rest_(line) {}

    bool next(std::string_view& token) {
        std::size_t i = 0;
        while (i < rest_.size() && isSeparator(rest_[i])) ++i;
        if (i == rest_.size()) {
            rest_ = {};
            return false;
        }
        // A quote has this meaning only as the first character of a token; further in, it is kept
        // as text. Without a closing quote the token takes the rest of the line, and a pair with
        // nothing between gives an empty token that still counts as found. The line dsnames "head
        // loss",age gives dsnames, head loss and age.
        if (rest_[i] == '"') {
            const std::size_t close = rest_.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? rest_.size() : close;
            token = rest_.substr(i + 1, end - i - 1);
            rest_ = close == std::string_view::npos ? std::string_view{} : rest_.substr(close + 1);
            return true;
        }
        std::size_t j = i;
        while (j < rest_.size() && !isSeparator(rest_[j])) ++j;
        token = rest_.substr(i, j - i);
        rest_ = rest_.substr(j);
        return true;
    }

private:
    std::string_view rest_;
};

// Defines an empty line for LineCursor: one with nothing but blanks, tabs and commas has no token
// and is skipped.
bool hasToken(std::string_view line) {
    std::string_view token;
    return Tokens(line).next(token);
}

// A whole token as an int32.
bool parseInt(std::string_view token, int& out) {
    // std::from_chars takes no leading plus sign, so one is removed by hand: +7 reads as 7, while
    // ++7 fails on the next line.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty() || token.front() == '+') return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    // The end pointer must reach the end of the token, so 12abc is refused. By then out already
    // holds 12, so a caller has to go by the result and not by the value.
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// The decimal integer at the start of a token (sign and digits); 0 when the
// token does not start with one or it does not fit an int32.
int leadingInt(std::string_view token) {
    std::size_t end = 0;
    if (end < token.size() && (token[end] == '+' || token[end] == '-')) ++end;
    const std::size_t digits = end;
    while (end < token.size() && token[end] >= '0' && token[end] <= '9') ++end;
    // No digit followed the optional sign, as in a lone minus or a word.
    if (end == digits) return 0;
    int value = 0;
    // Text after the digits is ignored, so 12abc and 12.0 both give 12. The 0 for a failure cannot
    // be mistaken for a path, because PtPathIndex::find refuses id 0.
    return parseInt(token.substr(0, end), value) ? value : 0;
}

// A whole token as a finite double.
bool parseReal(std::string_view token, double& out) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty() || token.front() == '+') return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    // std::from_chars also accepts inf and nan; the last test refuses them, so the times that get
    // sorted here are finite.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() && std::isfinite(out);
}

std::string lowered(std::string_view token) {
    std::string out(token);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void copyName(char* target, std::string_view name) {
    // Longer names are cut. The target needs room for kPtNameLength + 1 bytes, because the
    // terminator goes after the last copied byte.
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(kPtNameLength));
    // A name missing from its line is an empty view with no data at all.
    if (n > 0) std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

bool readWholeFile(const char* path, std::string& out) {
    // Binary mode keeps the size from ftell equal to the bytes that fread delivers. The pointer
    // closes the file on each way out.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return false;
    // Sized up front: a file of a million points is read in one go, not
    // copied each time the text grows.
    long size = 0;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        size = std::ftell(file.get());
        std::rewind(file.get());
    }
    // A file that is not what its size says (a pipe, one still growing) is
    // read on in chunks.
    std::size_t have = 0;
    std::size_t want = size > 0 ? static_cast<std::size_t>(size) : 0;
    for (;;) {
        // At least 64 KiB of room is offered on each pass, and the loop ends on a short read. A
        // file of 200000 bytes fills the buffer exactly on the first pass, so a second pass asks
        // for 65536 more, gets none and stops. A short read may also be an error, which is why
        // ferror decides the result.
        if (want < have + (1 << 16)) want = have + (1 << 16);
        out.resize(want);
        const std::size_t n = std::fread(out.data() + have, 1, want - have, file.get());
        have += n;
        if (have < want) break;
    }
    out.resize(have);
    return !std::ferror(file.get());
}

// The non-empty lines of the file, in order, each taken once.
class LineCursor {
public:
    // A copy of the cursor shares the text but has its own position, which read() uses to count
    // lines ahead.
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        while (at_ < text_.size()) {
            const std::size_t end = text_.find('\n', at_);
            const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            line = text_.substr(at_, stop - at_);
            // The position moves past the line break before the line is tested, so a blank line
            // cannot be met twice, and a last line without a break ends the walk.
            at_ = end == std::string_view::npos ? text_.size() : end + 1;
            if (hasToken(line)) return true;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads one path file into a ParticleData. read() checks the header, then sends each further
// non-empty line to card(), pointLine() or codeLine() according to section_. finish() then sorts
// the points, writes the data set values to a temporary file and builds the arrays that stay in
// memory. Until ptInitializeParticle accepts the data this object owns it, and the destructor
// frees it along with the temporary file. NUMPATHS and NUMDS have to precede the points, since
// they size what the points are stored in.
class ParticlePathReader {
public:
    ParticlePathReader(const char* path) : path_(path) {}
    ~ParticlePathReader();
    int read();

private:
    enum class Section { cards, paths, codes };

    // Returns false so that a caller can report and give up in one statement.
    bool fail(const char* text) {
        gnMessage(mkStop, text);
        return false;
    }
    bool failAt(const char* format) { return fail(gnFormatText(format, lineNumber_).c_str()); }

    bool takeLine(std::string_view& line);
    bool card(std::string_view line);
    bool pointLine(std::string_view line);
    bool codeLine(std::string_view line);
    bool growPath(int index);
    bool finish();
    void releaseTransients();

    const char* path_;
    // The cursor, the tokens and pending_ are views into this text, so it must not change once
    // lines_ exists.
    std::string text_;
    std::unique_ptr<LineCursor> lines_;
    ParticleData* data_ = nullptr;
    std::unique_ptr<PtPathIndex> index_;
    // Allocated points per path, parallel to data_->paths; a path's pointCount says how many of
    // them are in use.
    std::vector<int> capacity_;
    // Owns the value blocks. The pointValues of the points only borrow from them, and must be
    // cleared before the points reach ptiFreePathArrays.
    std::vector<double*> valueBlocks_;
    int nonEmptyLines_ = 0;
    int lineNumber_ = 0;
    int linesRead_ = 0;
    int progressStep_ = 0;
    bool progressShown_ = false;
    bool sawNumpaths_ = false;
    bool sawNumds_ = false;
    Section section_ = Section::cards;
    // Together with pending_ this holds one line given back by read(): the line that ends a
    // section is also the next card, so takeLine() delivers it again.
    bool handedBack_ = false;
    std::string_view pending_;
};

ParticlePathReader::~ParticlePathReader() {
    // The order matters: ptiFreeParticleData frees the pointValues of each point one by one, which
    // must not happen to pointers into shared blocks. After a successful read data_ is null, so
    // the value file stays for the set.
    releaseTransients();
    if (data_) {
        if (!data_->valueFileName.empty()) std::remove(data_->valueFileName.c_str());
        ptiFreeParticleData(data_);
    }
}

bool ParticlePathReader::takeLine(std::string_view& line) {
    // A line given back is not added to linesRead_ again, so the progress fraction cannot pass 1.
    if (handedBack_) {
        handedBack_ = false;
        line = pending_;
        ++lineNumber_;
        return true;
    }
    if (!lines_->next(line)) return false;
    ++lineNumber_;
    ++linesRead_;
    // progressStep_ stays 0 for files too short for a bar, so progressShown_ has to be tested
    // before the division. With 12000 lines the step is 600, which gives about twenty updates.
    if (progressShown_ && linesRead_ % progressStep_ == 0) {
        // Escape does not stop the read; the bar just goes away.
        if (!gnProgress(static_cast<double>(linesRead_) / nonEmptyLines_, "Reading Particle Paths ...", 1))
            progressShown_ = false;
    }
    return true;
}

bool ParticlePathReader::growPath(int i) {
    ParticlePath& path = data_->paths[i];
    const int old = capacity_[i];
    if (old > std::numeric_limits<int>::max() - kPointGrowth) return fail(kMemoryText);
    const int grown = old + kPointGrowth;
    auto* points = static_cast<ParticlePoint*>(std::realloc(path.points, grown * sizeof(ParticlePoint)));
    if (!points) return fail(kMemoryText);
    path.points = points;
    // The new slots are cleared and the capacity is raised before the next allocation, which may
    // fail. releaseTransients() can then walk all slots up to the capacity without meeting an
    // unset pointer.
    for (int j = old; j < grown; ++j) points[j] = ParticlePoint{0.0, 0.0, 0.0, nullptr};
    capacity_[i] = grown;
    // The new points share one block of values, which the reader keeps (the
    // sort moves the points about).
    const std::size_t slots = static_cast<std::size_t>(data_->dataSetCount) + 1;
    auto* block = static_cast<double*>(std::calloc(slots * kPointGrowth, sizeof(double)));
    if (!block) return fail(kMemoryText);
    valueBlocks_.push_back(block);
    // Each point gets one slot per data set and a last one for its time. With two data sets a
    // block has 60 doubles, and the point at index 21, the second of its block, starts at element
    // 3.
    for (int j = old; j < grown; ++j) points[j].pointValues = block + (j - old) * slots;
    return true;
}

bool ParticlePathReader::pointLine(std::string_view line) {
    Tokens tokens(line);
    std::string_view token;
    tokens.next(token);
    // The id may carry trailing text here, unlike in the codes section. A point before the
    // NUMPATHS card finds no index and is refused.
    const int i = index_ ? index_->find(leadingInt(token)) : -1;
    if (i < 0) return failAt("Error on line %d:  Invalid path id or more unique path ids than defined.");
    ++data_->pointCount;
    ParticlePath& path = data_->paths[i];
    // Growing comes before the reference to the point is taken, because realloc may move the
    // array.
    if (path.pointCount == capacity_[i] && !growPath(i)) return false;
    ParticlePoint& point = path.points[path.pointCount];
    const int n = data_->dataSetCount;
    double* coordinates[3] = {&point.x, &point.y, &point.z};
    for (double* c : coordinates) {
        if (!tokens.next(token) || !parseReal(token, *c))
            return failAt("Error on line %d:  Expecting floating point value.");
    }
    if (!tokens.next(token) || !parseReal(token, point.pointValues[n]))
        return failAt("Error on line %d:  Expecting floating point value.");
    for (int k = 0; k < n; ++k) {
        if (!tokens.next(token) || !parseReal(token, point.pointValues[k]))
            return failAt("Error on line %d:  Expecting floating point value.");
    }
    // Counted only once the whole line has parsed, so a half-read point is never part of the path.
    ++path.pointCount;
    return true;
}

bool ParticlePathReader::codeLine(std::string_view line) {
    Tokens tokens(line);
    std::string_view token;
    tokens.next(token);
    int id = 0;
    // The result can be ignored, since read() passes on only lines whose first token has already
    // parsed as an integer.
    parseInt(token, id);
    // An id not met before takes a free slot, so a path that appears only among the codes also
    // uses up one of the NUMPATHS places.
    const int i = index_ ? index_->find(id) : -1;
    if (i < 0) return failAt("Error on line %d:  Invalid path id or more unique path ids than defined.");
    ParticlePath& path = data_->paths[i];
    std::int32_t* codes[3] = {&path.startCode, &path.endCode, &path.terminateCode};
    for (std::int32_t* code : codes) {
        int value = 0;
        if (!tokens.next(token) || !parseInt(token, value)) return failAt("Error on line %d:  Expecting integer value.");
        *code = value;
    }
    return true;
}

bool ParticlePathReader::card(std::string_view line) {
    Tokens tokens(line);
    std::string_view token;
    tokens.next(token);
    // Keywords match in any letter case. An unknown one falls through all branches and its line is
    // skipped without an error.
    const std::string keyword = lowered(token);
    if (keyword == "name") {
        // Without a value the name stays the file's base name, set in read().
        if (tokens.next(token)) copyName(data_->name, token);
    } else if (keyword == "numpaths" || keyword == "numds") {
        const bool again = keyword == "numpaths" ? sawNumpaths_ : sawNumds_;
        // A second NUMPATHS would lose the first array with its points, and a new NUMDS after a
        // point would shift the time slot in blocks that are already laid out.
        if (again || data_->pointCount > 0)
            return failAt("Error on line %d:  NUMPATHS and NUMDS may each appear once, before the first point.");
        int value = 0;
        // The number of lines after the header caps both counts, so a damaged number is refused
        // before it sizes an allocation: with 50 lines, a value of 51 fails.
        if (!tokens.next(token) || !parseInt(token, value) || value < 0 || value > nonEmptyLines_)
            return failAt("Error on line %d:  Invalid NUMPATHS or NUMDS value.");
        if (keyword == "numpaths") {
            sawNumpaths_ = true;
            if (value > 0) {
                data_->paths = static_cast<ParticlePath*>(std::calloc(value, sizeof(ParticlePath)));
                if (!data_->paths) return fail(kMemoryText);
            }
            data_->pathCount = value;
            capacity_.assign(value, 0);
            // The index writes new ids into the path array, so it is made after the array, which
            // must then stay where it is.
            index_ = std::make_unique<PtPathIndex>(data_->paths, value);
        } else {
            sawNumds_ = true;
            if (value > 0) {
                data_->dataSets = static_cast<ParticleDataSet*>(std::calloc(value, sizeof(ParticleDataSet)));
                if (!data_->dataSets) return fail(kMemoryText);
            }
            data_->dataSetCount = value;
            ptSortValueIndex = value;
            // NUMDS 0 chooses no data set: there is no value file to load one from.
            data_->currentDataSet = value > 0 ? 0 : -1;
        }
    } else if (keyword == "dsnames") {
        if (data_->dataSetCount == 0) return failAt("Error line %d:  Cannot read in dataset names before NUMDS card.");
        // Names missing at the end of the line become empty, and surplus names are ignored.
        for (int k = 0; k < data_->dataSetCount; ++k) {
            if (!tokens.next(token)) token = {};
            copyName(data_->dataSets[k].name, token);
        }
    } else if (keyword == "paths") {
        section_ = Section::paths;
    } else if (keyword == "codes") {
        section_ = Section::codes;
    }
    return true;
}

bool ParticlePathReader::finish() {
    const int n = data_->dataSetCount;
    // ptiCompareTimes finds the time through this global, so it must point at the last slot before
    // the sort starts.
    ptSortValueIndex = n;
    for (int i = 0; i < data_->pathCount; ++i) {
        ParticlePath& path = data_->paths[i];
        // Stable, so that points of equal times keep the file's order.
        std::stable_sort(path.points, path.points + path.pointCount,
                         [](const ParticlePoint& a, const ParticlePoint& b) { return ptiCompareTimes(&a, &b) < 0; });
    }

    if (n > 0) {
        std::string name;
        if (!daMakeTempFilePath("tmp", name)) return fail(kMemoryText);
        // Stored before the file is opened, so that the destructor can remove the file if a later
        // step fails.
        data_->valueFileName = name;
        const std::size_t total = static_cast<std::size_t>(data_->pointCount);
        // malloc may return null for zero bytes, which would look like a lack of memory, so room
        // for one value is the minimum.
        std::unique_ptr<double, decltype(&std::free)> buffer(
            static_cast<double*>(std::malloc((total > 0 ? total : 1) * sizeof(double))), &std::free);
        if (!buffer) return fail(kMemoryText);
        PtValueFileWriter writer(name.c_str());
        if (!writer.isOpen()) return fail(kMemoryText);
        // One block per data set, path after path in sorted point order. With paths of 3 and 2
        // points each block has 5 values, and the second path starts at the fourth.
        for (int c = 0; c < n; ++c) {
            std::size_t at = 0;
            for (int i = 0; i < data_->pathCount; ++i) {
                const ParticlePath& path = data_->paths[i];
                for (int j = 0; j < path.pointCount; ++j) buffer.get()[at++] = path.points[j].pointValues[c];
            }
            if (!writer.writeBlock(buffer.get(), at, data_->dataSets[c].fileOffset)) return fail(kMemoryText);
        }
        if (!writer.close()) return fail(kMemoryText);
    }

    for (int i = 0; i < data_->pathCount; ++i) {
        ParticlePath& path = data_->paths[i];
        if (path.pointCount == 0) continue;
        path.values = static_cast<double*>(std::malloc(path.pointCount * sizeof(double)));
        path.times = static_cast<double*>(std::malloc(path.pointCount * sizeof(double)));
        if (!path.values || !path.times) return fail(kMemoryText);
        for (int j = 0; j < path.pointCount; ++j) {
            // Slot 0 is the first data set or, when there are none, the time itself, so values
            // then equals times. Both copies must be made before releaseTransients() frees the
            // blocks.
            path.values[j] = path.points[j].pointValues[0];
            path.times[j] = path.points[j].pointValues[n];
        }
    }
    return true;
}

// The values held only while reading go, and each point array shrinks to
// its points.
void ParticlePathReader::releaseTransients() {
    for (double* block : valueBlocks_) std::free(block);
    valueBlocks_.clear();
    if (!data_ || !data_->paths) return;
    for (int i = 0; i < data_->pathCount && i < static_cast<int>(capacity_.size()); ++i) {
        ParticlePath& path = data_->paths[i];
        if (!path.points) continue;
        // Runs to the capacity and not to the point count, so spare slots lose their pointers into
        // the freed blocks too.
        for (int j = 0; j < capacity_[i]; ++j) path.points[j].pointValues = nullptr;
        // The destructor calls this method again, and that call must not walk past the shrunken
        // array.
        capacity_[i] = path.pointCount;
        // An empty array is freed outright, which avoids a realloc to zero bytes.
        if (path.pointCount == 0) {
            std::free(path.points);
            path.points = nullptr;
        } else if (auto* points =
                       static_cast<ParticlePoint*>(std::realloc(path.points, path.pointCount * sizeof(ParticlePoint)))) {
            path.points = points;
        }
    }
}

int ParticlePathReader::read() {
    if (!readWholeFile(path_, text_)) {
        gnMessage(mkStop, "Error:  Unable to open particle path file.");
        return 0;
    }
    lines_ = std::make_unique<LineCursor>(text_);
    std::string_view first;
    std::string_view word;
    // The header word must be all lower or all upper case, unlike the keywords of the cards. Blank
    // lines before it are allowed.
    if (!lines_->next(first) || !Tokens(first).next(word) || (word != "pathline" && word != "PATHLINE")) {
        gnMessage(mkStop, "Error:  File is not a particle path file.");
        return 0;
    }

    gnBusyCursor(1);
    data_ = ptiNewParticleData();
    if (!data_) {
        gnBusyCursor(0);
        gnMessage(mkStop, kMemoryText);
        return 0;
    }
    copyName(data_->name, ptiFileBaseName(path_));

    {
        // Counting on a copy leaves lines_ just after the header, so the header is not part of the
        // count.
        LineCursor counter = *lines_;
        std::string_view line;
        long long count = 0;
        while (counter.next(line)) ++count;
        // The line and point counters are 32-bit, and none of them can outgrow this count.
        if (count > std::numeric_limits<std::int32_t>::max()) {
            gnBusyCursor(0);
            gnMessage(mkStop, kMemoryText);
            return 0;
        }
        nonEmptyLines_ = static_cast<int>(count);
    }
    if (nonEmptyLines_ > kProgressLines) {
        progressStep_ = static_cast<int>(nonEmptyLines_ * 0.05);
        progressShown_ = gnProgress(0.0, "Reading Particle Paths ...", 0) != 0;
    }

    bool ok = true;
    std::string_view line;
    while (ok && takeLine(line)) {
        if (section_ == Section::cards) {
            ok = card(line);
            continue;
        }
        std::string_view token;
        Tokens(line).next(token);
        if (section_ == Section::paths) {
            // CODES in one of these two spellings is what ends the points; any other line here is
            // read as a point.
            if (token == "CODES" || token == "codes") {
                section_ = Section::cards;
                pending_ = line;
                handedBack_ = true;
            } else {
                ok = pointLine(line);
            }
        } else {
            int id = 0;
            // The first line that does not start with an integer ends the codes and goes back to
            // be read as a card.
            if (!parseInt(token, id)) {
                section_ = Section::cards;
                pending_ = line;
                handedBack_ = true;
            } else {
                ok = codeLine(line);
            }
        }
    }
    if (ok) ok = finish();
    // Must come before the data is handed over, since the set later frees it through
    // ptiFreeParticleData. finish() has copied what is still needed by then.
    releaseTransients();
    if (ok) {
        if (ptInitializeParticle(data_, ptPathFileSet))
            data_ = nullptr;  // the set owns it now
        else
            ok = false;
    }
    if (progressShown_) gnProgress(1.0, "Reading Particle Paths ...", 2);
    gnBusyCursor(0);
    return ok ? 1 : 0;
}

}  // namespace

int ptiReadParticlePathFile(const char* path) {
    ParticlePathReader reader(path);
    return reader.read();
}
