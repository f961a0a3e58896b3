// Decoding JPEG bytes into an image surface. libjpeg's default error handler ends the process, so
// errors jump back here and the data is refused instead.
#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "platform/graphics/Image.hpp"

namespace graphics {
namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, and jumpOnError
// casts that to the whole struct.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and the jump into decode meets that.
[[noreturn]] void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Replaces the default, which prints to stderr.
void ignoreMessage(j_common_ptr) {}

// Decodes into `surface`; false on any error. Kept free of objects with destructors, which a
// jump would skip.
bool decode(const std::vector<std::uint8_t>& data, cairo_surface_t** surface) {
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = ignoreMessage;
    // setjmp gives 0 when first called and 1 after a jump, so this branch runs only for an error
    // raised further down.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Must be set after the header is read, which picks a default, and before decompression
    // starts. Grey images are converted too, so each pixel has three bytes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(*surface) != CAIRO_STATUS_SUCCESS) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    unsigned char* pixels = cairo_image_surface_get_data(*surface);
    const int stride = cairo_image_surface_get_stride(*surface);
    // Comes from libjpeg's own pool, so jpeg_destroy_decompress frees it even when an error jumps
    // past the rest.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width) * 3, 1);
    while (info.output_scanline < info.output_height) {
        const auto y = info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row[0] + static_cast<std::size_t>(x) * 3;
            // Bytes 12, 34, 56 in hex become 0xff123456. With full alpha, premultiplied and plain
            // colours are equal.
            out[x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tells Cairo that the pixels changed behind its back.
    cairo_surface_mark_dirty(*surface);
    return true;
}

} // namespace

std::optional<Image> Image::fromJPEGData(const std::vector<std::uint8_t>& data, double scale) {
    if (data.size() < 4 || data[0] != 0xff || data[1] != 0xd8) return std::nullopt;
    cairo_surface_t* surface = nullptr;
    const bool ok = decode(data, &surface);
    if (!ok) {
        // An error after the surface was made leaves it here for release; an earlier one leaves
        // the pointer null.
        if (surface) cairo_surface_destroy(surface);
        return std::nullopt;
    }
    auto image = fromSurface(surface, scale);
    // The image holds a reference of its own by now.
    cairo_surface_destroy(surface);
    return image;
}

std::optional<Image> Image::fromData(const std::vector<std::uint8_t>& data, double scale) {
    // Only JPEG's two opening bytes are tested; everything else goes to the PNG decoder, which
    // refuses what it cannot read.
    if (data.size() >= 2 && data[0] == 0xff && data[1] == 0xd8) return fromJPEGData(data, scale);
    return fromPNGData(data, scale);
}

} // namespace graphics
