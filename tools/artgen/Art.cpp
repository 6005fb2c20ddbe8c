/*
 * Turns SVG text into cairo surfaces and PNG files, with helpers for reading files, slice borders
 * and template marks. RenderSvg parses and draws, WritePng stores a surface, and RenderSvgFile
 * chains the two. Failures come back as a null pointer, false or an empty optional; the rendering
 * and PNG functions also set *error, which they touch only then.
 */
#include "Art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace art {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets only the fail bit of text, so the result is an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* RenderSvg(const std::string& svg, int w, int h, std::string* error) {
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (handle == nullptr) {
        *error = err != nullptr ? err->message : "not an SVG document";
        g_clear_error(&err);
        return nullptr;
    }
    // One non-positive side discards both: 200 × 0 for a 64 × 48 document gives 64 × 48.
    if (w <= 0 || h <= 0) {
        gdouble dw = 0;
        gdouble dh = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &dw, &dh)) {
            *error = "the SVG has no width and height in pixels";
            g_object_unref(handle);
            return nullptr;
        }
        w = static_cast<int>(std::lround(dw));
        h = static_cast<int>(std::lround(dh));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        *error = err != nullptr ? err->message : "the SVG cannot be drawn";
        g_clear_error(&err);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

bool WritePng(cairo_surface_t* surface, const std::filesystem::path& png, std::string* error) {
    std::filesystem::create_directories(png.parent_path());
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, png.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot write ") + png.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool RenderSvgFile(const std::string& svg, const std::filesystem::path& png, std::string* error) {
    cairo_surface_t* surface = RenderSvg(svg, 0, 0, error);
    if (surface == nullptr) {
        return false;
    }
    // WritePng does not release the surface, so it is destroyed here whether or not the write
    // worked.
    const bool ok = WritePng(surface, png, error);
    cairo_surface_destroy(surface);
    return ok;
}

std::optional<std::array<int, 4>> SliceBorder(const std::string& svg) {
    const std::string key = "data-slice=\"";
    const size_t at = svg.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // Without a closing quote the length is larger than what remains, and substr stops at the end
    // of the text.
    std::istringstream values(svg.substr(at + key.size(), svg.find('"', at + key.size()) - at - key.size()));
    std::array<int, 4> border{};
    for (int& v : border) {
        // Numbers are parted by whitespace only: "8, 8, 8, 8" fails at the first comma. Anything
        // after the fourth number is ignored.
        if (!(values >> v) || v < 0) {
            return std::nullopt;
        }
    }
    return border;
}

bool WriteSliceFile(const std::filesystem::path& path, const std::array<int, 4>& border) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << "{\"border\": [" << border[0] << ", " << border[1] << ", " << border[2] << ", " << border[3]
        << "]}\n";
    return static_cast<bool>(out);
}

std::string Fill(std::string text, const std::string& key, const std::string& value) {
    const std::string mark = "{{" + key + "}}";
    // The search resumes behind the inserted value, so a value containing its own mark cannot loop
    // forever. With "{{a}}-{{a}}" and "xyz", it resumes at 3 and finds the second mark at 4.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

} // namespace art
