/*
 * Converts a byte array between two charsets through one iconv descriptor, draining the output
 * through a scratch buffer and appending each batch to `out` until all input is consumed or a
 * conversion error stops it.
 */
#include "Iconv.h"

#include <cerrno>
#include <iconv.h>

namespace Iconv {

bool Convert(const char *to, const char *from, const QByteArray &in, QByteArray &out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    // Room for four output bytes per input byte plus 16, and never less than 64; 10 input bytes
    // give 64.
    QByteArray buffer(qMax<qsizetype>(64, in.size() * 4 + 16), '\0');
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    bool ok = true;
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = static_cast<size_t>(buffer.size());
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
        // E2BIG only means the buffer filled up; the loop appends it and continues. Any other
        // error stops the loop with false.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

} // namespace Iconv
