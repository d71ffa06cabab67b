// The readers take the magic line, comment lines beginning with '#', the size
// line ("width height") and the maximum-value line, then the raw pixels. Every
// header value is checked before anything is allocated; a bad file gives -1.
#include "PnmFiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImagePlanes.h"
#include "SafeOutputFile.h"
#include "StreamFiles.h"

namespace {

struct PnmHeader {
    int width = 0;
    int height = 0;
    int maxval = 0;
};

// Parses a decimal int the way "%d" does (leading blanks, optional sign),
// refusing values that do not fit.
bool parseInt(const char*& text, int& value) {
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    text = end;
    return true;
}

// The line without its line end, cut short for a message.
std::string shown(const char* line) {
    std::string text;
    for (size_t i = 0; i < 40 && line[i]; ++i) text += line[i];
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Reads the header lines after the magic. Messages go to the standard output.
bool readHeader(std::FILE* file, PnmHeader& header) {
    char line[1024];
    do {
        if (!std::fgets(line, sizeof line, file)) {
            std::printf("file ended before the image size\n");
            return false;
        }
    } while (line[0] == '#');
    const char* cursor = line;
    if (!parseInt(cursor, header.width) || !parseInt(cursor, header.height) || header.width < 1 ||
        header.height < 1) {
        std::printf("image size was %s, expected width and height of at least 1\n", shown(line).c_str());
        return false;
    }
    if (image_planes::pixelCount(header.height, header.width) == 0) {
        std::printf("image size %d x %d is too large\n", header.width, header.height);
        return false;
    }
    if (!std::fgets(line, sizeof line, file)) {
        std::printf("file ended before the maximum value\n");
        return false;
    }
    cursor = line;
    if (!parseInt(cursor, header.maxval) || header.maxval < 1 || header.maxval > 255) {
        std::printf("maximum value was %s, expected 1 to 255\n", shown(line).c_str());
        return false;
    }
    return true;
}

bool magicMatches(std::FILE* file, const char* expected, char (&magic)[3], size_t& got) {
    got = std::fread(magic, 1, sizeof magic, file);
    return got == sizeof magic && std::memcmp(magic, expected, sizeof magic) == 0;
}

// "P5\n#\n<width> <height>\n<maxval, at least three digits>\n"
std::string headerText(const char* magic, int cols, int rows, int maxval) {
    char text[64];
    std::snprintf(text, sizeof text, "%s\n#\n%d %d\n%03d\n", magic, cols, rows, maxval);
    return text;
}

}  // namespace

int readPgm(GreyImage* image, const char* path) {
    std::FILE* file = OpenFileForReading(path);
    if (!file) {
        std::printf("couldnt open input file %s\n", path ? path : "(null)");
        return -1;
    }
    char magic[3];
    size_t got = 0;
    PnmHeader header;
    if (!magicMatches(file, "P5\n", magic, got)) {
        std::printf("magic number was %.*s, expected P5\n", static_cast<int>(got), magic);
        std::fclose(file);
        return -1;
    }
    if (!readHeader(file, header)) {
        std::fclose(file);
        return -1;
    }
    if (!tryAllocGreyImage(image, header.height, header.width)) {
        std::printf("image size %d x %d is too large\n", header.width, header.height);
        std::fclose(file);
        return -1;
    }
    setMaxval(image, header.maxval);
    for (int row = 0; row < image->rows; ++row) {
        unsigned char* pixels = image->pixels + static_cast<size_t>(row) * image->cols;
        size_t read = std::fread(pixels, 1, static_cast<size_t>(image->cols), file);
        if (read < static_cast<size_t>(image->cols)) {
            std::printf("file was short: %d (%d,%d;%d,%d)\n", EOF, row, static_cast<int>(read), image->rows,
                        image->cols);
            std::fclose(file);
            return -1;
        }
    }
    std::fclose(file);
    return 0;
}

int readPpm(ColourImage* image, const char* path) {
    std::FILE* file = OpenFileForReading(path);
    if (!file) return -1;
    char magic[3];
    size_t got = 0;
    PnmHeader header;
    if (!magicMatches(file, "P6\n", magic, got) || !readHeader(file, header)) {
        std::fclose(file);
        return -1;
    }
    if (!tryAllocColourImage(image, header.height, header.width)) {
        std::printf("image size %d x %d is too large\n", header.width, header.height);
        std::fclose(file);
        return -1;
    }
    setMaxval(image, header.maxval);
    std::vector<unsigned char> row(3 * static_cast<size_t>(image->cols));
    for (int r = 0; r < image->rows; ++r) {
        size_t read = std::fread(row.data(), 1, row.size(), file);
        size_t whole = read / 3;
        size_t at = static_cast<size_t>(r) * image->cols;
        for (size_t c = 0; c < whole; ++c) {
            image->red[at + c] = row[3 * c];
            image->green[at + c] = row[3 * c + 1];
            image->blue[at + c] = row[3 * c + 2];
        }
        if (read < row.size()) {
            std::fclose(file);
            return -1;
        }
    }
    std::fclose(file);
    return 0;
}

int writePgm(const GreyImage* image, const char* path) {
    if (!path || !image->pixels) return -1;
    SafeOutputFile out;
    if (!out.open(path)) return -1;
    std::string header = headerText("P5", image->cols, image->rows, image->maxval);
    out.write(header.data(), header.size());
    out.write(image->pixels, static_cast<size_t>(image->rows) * image->cols);
    return out.close() ? 0 : -1;
}

int writePpm(const ColourImage* image, const char* path) {
    if (!path || !image->red) return -1;
    SafeOutputFile out;
    if (!out.open(path)) return -1;
    std::string header = headerText("P6", image->cols, image->rows, image->maxval);
    out.write(header.data(), header.size());
    std::vector<unsigned char> row(3 * static_cast<size_t>(image->cols));
    for (int r = 0; r < image->rows; ++r) {
        for (int c = 0; c < image->cols; ++c) {
            row[3 * c] = getColourPixel(image, r, c, 1);
            row[3 * c + 1] = getColourPixel(image, r, c, 2);
            row[3 * c + 2] = getColourPixel(image, r, c, 3);
        }
        out.write(row.data(), row.size());
    }
    return out.close() ? 0 : -1;
}
