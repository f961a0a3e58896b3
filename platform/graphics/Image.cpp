/*
 * Builds Image values from PNG files, PNG bytes, SVG files, bundle assets, symbol names and
 * existing surfaces, and encodes bitmaps as PNG or JPEG. An Image holds its pixels through a
 * shared pointer, so copies are cheap and share one surface, which goes away with its last holder.
 * Bitmaps keep their pixel size in the surface and divide by the scale to answer in points. A
 * bundle lookup tries the densest PNG first, then SVG, and goes through ImageFileCache, which runs
 * the file loaders only when it has no current copy.
 */
#include "platform/graphics/Image.hpp"

#include <cairo.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/foundation/Files.hpp"
#include "platform/graphics/ImageFileCache.hpp"

namespace graphics {
namespace {

// Takes over the caller's reference rather than adding one. A caller that wants to keep its own
// must pass an extra reference, as fromSurface does.
std::shared_ptr<cairo_surface_t> own(cairo_surface_t* s) {
    return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}

// Cairo calls this repeatedly while encoding, each time with the next piece, so the bytes are
// appended to what is already there.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The position kept between readBytes calls. It only points at the bytes, so the vector must
// outlive the decoding.
struct ReadState {
    const std::vector<std::uint8_t>* data;
    std::size_t offset;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* st = static_cast<ReadState*>(closure);
    // Cairo expects exactly the length it asked for, so a short remainder is an error: with 100
    // bytes, offset 96 and length 8, 104 > 100 fails. The error ends up in the surface's status,
    // and fromPNGData returns none.
    if (st->offset + length > st->data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, st->data->data() + st->offset, length);
    st->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<Image> Image::fromFile(const std::filesystem::path& file, double scale) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer, and that surface still has to be released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Image image;
    image.surface_ = own(surface);
    image.name_ = file.stem().string();
    image.scale_ = scale > 0 ? scale : 1;
    return image;
}

std::optional<Image> Image::fromPNGData(const std::vector<std::uint8_t>& data, double scale) {
    // A local is enough here, since Cairo reads the stream to its end before the call returns.
    ReadState st{&data, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &st);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Image image;
    image.surface_ = own(surface);
    image.scale_ = scale > 0 ? scale : 1;
    return image;
}

std::optional<Image> Image::fromSVGFile(const std::filesystem::path& file, double scale) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        // A document that gives no size in pixels falls back to its viewBox, whose units are then
        // taken as pixels.
        if (hasViewBox) w = viewBox.width, h = viewBox.height;
    }
    if (w <= 0 || h <= 0) {
        g_object_unref(handle);
        return std::nullopt;
    }
    // Rounds up so a fractional last column or row is kept: 24.5 units at scale 3 is 73.5, giving
    // 74 pixels. The viewport below uses the rounded size, so the drawing is fitted to the whole
    // bitmap.
    int pw = static_cast<int>(std::ceil(w * scale)), ph = static_cast<int>(std::ceil(h * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (error) g_error_free(error);
    if (!ok) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Image image;
    image.surface_ = own(surface);
    image.name_ = file.stem().string();
    image.scale_ = scale;
    return image;
}

std::optional<Image> Image::named(std::string_view name, const std::filesystem::path& bundleFolder) {
    // The name becomes part of a file path, so one that is not acceptable as a single component is
    // refused before the disk is touched.
    if (!foundation::paths::isSafeComponent(name)) return std::nullopt;
    // Wraps each loader inside the cache callback, so the kept image already carries the asset
    // name instead of the file's stem.
    auto named = [name](std::optional<Image> image) {
        if (image) image->name_ = std::string(name);
        return image;
    };
    const std::pair<const char*, double> variants[] = {{"@3x", 3}, {"@2x", 2}, {"", 1}};
    for (const auto& [suffix, variantScale] : variants) {
        const double scale = variantScale; // a plain variable, so the loader below can capture it
        auto file = bundleFolder / (std::string(name) + suffix + ".png");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto image =
                ImageFileCache::shared().image(file, scale, [&] { return named(fromFile(file, scale)); }))
            return image;
    }
    auto svg = bundleFolder / (std::string(name) + ".svg");
    std::error_code ec;
    // The 3 is both the cache key's scale and the rendering scale, so the two must change
    // together.
    if (std::filesystem::is_regular_file(svg, ec))
        return ImageFileCache::shared().image(svg, 3, [&] { return named(fromSVGFile(svg, 3)); });
    return std::nullopt;
}

// There is no surface, so the size is 0 and the encoders return nothing. Template mode marks it as
// taking the tint. An empty name gives an image that isSymbol() does not count as a symbol.
Image Image::systemImage(std::string_view symbolName) {
    Image image;
    image.symbolName_ = std::string(symbolName);
    image.name_ = image.symbolName_;
    image.mode_ = RenderingMode::alwaysTemplate;
    return image;
}

// The caller keeps its own reference and must still release it, as ImageRenderer::image does.
Image Image::fromSurface(cairo_surface_t* surface, double scale, std::string name) {
    Image image;
    image.surface_ = own(cairo_surface_reference(surface));
    image.scale_ = scale > 0 ? scale : 1;
    image.name_ = std::move(name);
    return image;
}

double Image::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_.get()) / scale_ : 0;
}

double Image::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_.get()) / scale_ : 0;
}

Image Image::withRenderingMode(RenderingMode mode) const {
    Image copy = *this;
    copy.mode_ = mode;
    return copy;
}

// The scale is not written into the PNG, so whoever reads the bytes back has to supply it again.
std::vector<std::uint8_t> Image::pngData() const {
    std::vector<std::uint8_t> out;
    if (surface_) cairo_surface_write_to_png_stream(surface_.get(), appendBytes, &out);
    return out;
}

bool Image::writePNG(const std::filesystem::path& file) const {
    auto data = pngData();
    // Nothing to encode means failure, and the target file is left untouched.
    if (data.empty()) return false;
    return foundation::files::writeAtomically(file, std::string(data.begin(), data.end())).isSuccess();
}

std::vector<std::uint8_t> Image::jpegData(double quality) const {
    std::vector<std::uint8_t> out;
    if (!surface_) return out;
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface_.get());
    int w = cairo_image_surface_get_width(surface_.get()), h = cairo_image_surface_get_height(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    const unsigned char* px = cairo_image_surface_get_data(surface_.get());
    if (!px || w == 0 || h == 0) return out;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Maps 0...1 to libjpeg's 0...100, clamping first and dropping the fraction: 0.8 gives 80 and
    // 1.7 gives 100.
    jpeg_set_quality(&cinfo, static_cast<int>(std::clamp(quality, 0.0, 1.0) * 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are found by stride, which may be larger than four bytes times the width. libjpeg
        // advances next_scanline with each row written, which ends the loop.
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            px + static_cast<std::size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = src[x];
            unsigned a = p >> 24;
            // Premultiplied over white: JPEG has no alpha.
            auto comp = [&](unsigned c) { return static_cast<unsigned char>(std::min(255u, c + (255 - a))); };
            const std::size_t at = static_cast<std::size_t>(x) * 3;
            row[at] = comp((p >> 16) & 0xff);
            row[at + 1] = comp((p >> 8) & 0xff);
            row[at + 2] = comp(p & 0xff);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing writes out the last bytes and sets buffer and size, so both are read only after
    // it. libjpeg allocated the buffer with malloc and leaves freeing it to the caller.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(buffer, buffer + size);
    free(buffer);
    return out;
}

} // namespace graphics
