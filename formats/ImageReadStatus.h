// What an image reader says about a file it could not read: a named failure
// and a short reason for the person who chose the file.
#pragma once

enum class ImageReadFailure {
    None,
    BadMagic,            // not the format the name says
    Truncated,           // the file ends before what its header announces
    BadHeader,           // a header field that cannot be right
    TooLarge,            // sizes beyond what the program holds in memory
    UnsupportedVariant,  // a valid file of a kind the pane does not show
};

struct ImageReadStatus {
    ImageReadFailure failure = ImageReadFailure::None;
    const char* reason = "";  // static text, lower case, no full stop

    bool ok() const { return failure == ImageReadFailure::None; }
};

inline ImageReadStatus imageRead() { return {}; }
inline ImageReadStatus imageRefused(ImageReadFailure failure, const char* reason) { return {failure, reason}; }
