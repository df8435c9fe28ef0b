#pragma once
// The checks of an edition's pages beyond those of every printed page (pdf_words.h): the
// company footer whole on every page, each document of a two-sided run on the front of a
// sheet; and a recorded print checked for texts under its rules, frames and pictures.
#include "edition_fixture.h"
#include "pdf_words.h"
#include "recorded_crossings.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <vector>

namespace kv::test {

// Renders the pages of a PDF to PNG files beside it (prefix-1.png ...) for a look at them,
// when the environment names a folder.
inline void render_pages(const QString& file, const QString& prefix) {
    const QString folder = qEnvironmentVariable("KORVALIS_RENDER_EDITIONS");
    if (folder.isEmpty()) return;
    QFile::copy(file, folder + "/" + prefix + ".pdf");
    run_tool("pdftoppm", {"-png", "-r", "60", file, folder + "/" + prefix});
}

}  // namespace kv::test
