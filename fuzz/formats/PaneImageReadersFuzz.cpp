// Feeds arbitrary bytes to the pane's BMP and PGM readers and checks what they
// give back: a refusal with a reason, or an image whose pixels fill its size.
#include "BmpDecoder.h"
#include "FuzzChecks.h"
#include "PgmDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    RgbImage colour;
    const ImageReadStatus bmp = decodeBmpFile(data, size, &colour);
    if (bmp.ok()) {
        check(colour.width > 0 && colour.height > 0);
        check(colour.rgb.size() == static_cast<size_t>(colour.width) * colour.height * 3);
    } else {
        check(bmp.reason && bmp.reason[0] && colour.rgb.empty());
    }

    GreyPixels grey;
    const ImageReadStatus pgm = decodePgmFile(data, size, &grey);
    if (pgm.ok()) {
        check(grey.width > 0 && grey.height > 0);
        check(grey.grey.size() == static_cast<size_t>(grey.width) * grey.height);
    } else {
        check(pgm.reason && pgm.reason[0] && grey.grey.empty());
    }
    return 0;
}
