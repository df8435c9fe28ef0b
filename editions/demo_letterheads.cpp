#include "editions/demo_letterheads.h"

#include "data/settings.h"
#include "editions/variant_profiles.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace kv::editions {

namespace {

QFont demo_letterhead_font(int pixels, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

bool make_demo_letterheads(const QString& programFolder, const DemoLetterhead& c) {
    const QColor ink(0x1f, 0x3a, 0x5f), accent(0x2e, 0x86, 0xab);

    // 860 x 180 pixels: 12900 x 2700 twips at a picture's 15 twips a pixel, which the
    // editions paint at the top of the page, clear of the address block at 2900 twips.
    QImage head(860, 180, QImage::Format_RGB32);
    head.fill(Qt::white);
    {
        QPainter p(&head);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(12, 22, 92, 92));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(50, 38, 16, 60));
        p.drawRect(QRectF(28, 60, 60, 16));
        p.setPen(ink);
        p.setFont(demo_letterhead_font(38, true));
        p.drawText(QRectF(122, 18, 720, 48), Qt::AlignLeft | Qt::AlignVCenter, c.name);
        p.setFont(demo_letterhead_font(17, false));
        p.setPen(accent);
        p.drawText(QRectF(124, 68, 720, 26), Qt::AlignLeft | Qt::AlignVCenter, c.activity);
        p.setPen(ink);
        p.setFont(demo_letterhead_font(14, false));
        p.drawText(QRectF(124, 98, 720, 24), Qt::AlignLeft | Qt::AlignVCenter, c.address);
        p.fillRect(QRectF(12, 140, 836, 4), accent);
    }

    // 830 x 44 pixels: a band under the legal mentions, above the footer text at 15000 twips.
    QImage foot(830, 44, QImage::Format_RGB32);
    foot.fill(Qt::white);
    {
        QPainter p(&foot);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 4, 830, 3), accent);
        p.setPen(ink);
        p.setFont(demo_letterhead_font(13, false));
        p.drawText(QRectF(0, 10, 830, 30), Qt::AlignCenter, c.legal);
    }

    const QDir dir(programFolder);
    const bool a = head.save(dir.filePath(QStringLiteral("ent_%1.jpg").arg(c.code)), "JPG", 92);
    const bool b = foot.save(dir.filePath(QStringLiteral("pied_%1.jpg").arg(c.code)), "JPG", 92);
    return a && b;
}

}  // namespace kv::editions

namespace kv::editions {

void set_demo_factoring_settings(const QString& programFolder) {
    const std::pair<const char*, const char*> settings[] = {
        {kFactorNameSetting, "DURERARO AFFACTURAGE"},
        {kFactorAddressSetting, "8 place des Célestins 69002 LYON"},
        {kFactorPhoneSetting, "04 72 00 00 00"},
        {kFactorAccountSetting, "30004  01234  00098765432  17"},
        {kFactorBankSetting, "BANQUE DES CELESTINS LYON"},
        {kIbanSetting, "FR76 3000 4012 3400 0987 6543 217"},
        {kBicSetting, "CELEFRPP"}};
    for (const auto& [key, value] : settings) data::set_setting(programFolder, QLatin1String(key), QString::fromUtf8(value));
}

}  // namespace kv::editions
