// The JPEG library is asked directly here rather than through the picture
// reader: the reader passes the library's warnings on only as log messages,
// which are shared by every thread and can be switched off by the user.
#include <csetjmp>
#include <cstdio>

#include "document/base/boundedpicture.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace boundedpicture {

namespace {

// The same bound as the picture reader's allocation limit: a progressive
// JPEG holds every coefficient of the picture until its last scan.
constexpr long MemoryLimit = 448L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;  // first: the library sees only this part
    std::jmp_buf failed;
    bool dataEnded = false;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->failed, 1);
}

// Warnings are counted, never printed. The ones that matter: a scan met a
// marker before its last block (the end marker of a cut file), or the data
// stopped before any end marker.
void onMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF))
        reinterpret_cast<ErrorManager *>(info->err)->dataEnded = true;
}

// Decodes at an eighth of the size into one row: every coded bit is still
// read, while little else is done.
void decodeAll(jpeg_decompress_struct &info)
{
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info);
    // From the library's own pool, which its error exit frees as well.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
}

}  // namespace

Fault CheckJpegCodedData(const QByteArray &data, QString *error)
{
    if (!data.startsWith("\xff\xd8"))
        return Fault::None;
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MemoryLimit;
    jpeg_mem_src(&info, reinterpret_cast<const uchar *>(data.constData()), static_cast<unsigned long>(data.size()));
    // Nothing with a destructor lives between here and the library's calls.
    // Data that ran out is damaged, also where the decoder gave up later.
    if (setjmp(errors.failed) == 0)
        decodeAll(info);
    jpeg_destroy_decompress(&info);
    if (!errors.dataEnded)
        return Fault::None;
    if (error)
        *error = QStringLiteral("its coded data ends before the picture is complete.");
    return Fault::Damaged;
}

}  // namespace boundedpicture
