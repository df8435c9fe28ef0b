/*
 * Produces sample material for a company: letterhead and footer pictures, back pages, factoring
 * settings, and a print of its invoices. Pictures are painted into memory images and saved in the
 * program folder under a prefix and the company code, the names by which the editions tell them
 * apart. Printing first finds the range of invoice numbers in the sales database, then hands it as
 * a context to the edition engine. Drawing text on images needs a running QGuiApplication.
 */
#include "editions/demo_letterheads.h"
#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"

#include "data/settings.h"
#include "editions/variant_profiles.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace kv::editions {

namespace {

// Sized in pixels, not points, so that text keeps its proportion to the fixed pixel boxes whatever
// resolution the image reports.
QFont demo_letterhead_font(int pixels, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

// True only when both pictures were written. The folder must already exist, since saving an image
// does not create it.
bool make_demo_letterheads(const QString& programFolder, const DemoLetterhead& c) {
    const QColor ink(0x1f, 0x3a, 0x5f), accent(0x2e, 0x86, 0xab);

    // 860 x 180 pixels: 12900 x 2700 twips at a picture's 15 twips a pixel, which the
    // editions paint at the top of the page, clear of the address block at 2900 twips.
    QImage head(860, 180, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
    head.fill(Qt::white);
    {
        // The block ends the painter before the image is saved further down; the other pictures
        // are scoped the same way.
        QPainter p(&head);
        p.setRenderHint(QPainter::Antialiasing);
        // No outline on the shapes. A real pen has to be set again before the first text, because
        // drawText paints with the pen and would leave nothing visible.
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(12, 22, 92, 92));
        p.setBrush(Qt::white);
        // The two white bars form a cross centred on the disc: 50 + 16/2 = 58 across and 38 + 60/2
        // = 68 down, the same point as 12 + 92/2 and 22 + 92/2.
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
        // The rule runs from 12 to 848, leaving 12 pixels on either side of the 860; fillRect uses
        // neither pen nor brush.
        p.fillRect(QRectF(12, 140, 836, 4), accent);
    }

    // 830 x 44 pixels: a band under the legal mentions, above the footer text at 15000 twips.
    QImage foot(830, 44, QImage::Format_RGB32);
    // At 15 twips a pixel this band measures 12450 x 660 twips.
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
    // Each result is kept in its own variable so that a failed letterhead does not stop the footer
    // from being written; one file may therefore exist even when the function returns false.
    const bool a = head.save(dir.filePath(QStringLiteral("ent_%1.jpg").arg(c.code)), "JPG", 92);
    const bool b = foot.save(dir.filePath(QStringLiteral("pied_%1.jpg").arg(c.code)), "JPG", 92);
    return a && b;
}

namespace {

// One page of text at 100 dots per inch (A4: 827 x 1169 dots), a title and its paragraphs.
bool write_back_page(const QString& path, const QString& title, const QStringList& paragraphs) {
    QImage page(827, 1169, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        p.setFont(demo_letterhead_font(26, true));
        p.drawText(QRectF(60, 50, 707, 50), Qt::AlignCenter, title);
        p.setFont(demo_letterhead_font(14, false));
        qreal y = 130;
        for (const QString& text : paragraphs) {
            // The box is what remains of the page above a bottom margin of 60: at y = 130 it is
            // 979 high. Its width of 707 leaves 60 on both sides.
            QRectF box(60, y, 707, 1169 - 60 - y);
            // Measured with the same flags and font as the drawing, so the height matches what is
            // painted. A paragraph 51 pixels high starting at 130 puts the next one at 130 + 51 +
            // 16 = 197.
            const QRectF used = p.boundingRect(box, Qt::TextWordWrap | Qt::AlignJustify, text);
            p.drawText(box, Qt::TextWordWrap | Qt::AlignJustify, text);
            y += used.height() + 16;
        }
    }
    return page.save(path, "BMP");
}

}  // namespace

// The company name appears only in the first clause of the terms; the code serves only to name the
// files.
bool make_demo_back_pages(const QString& programFolder, const QString& code, const QString& companyName) {
    const QDir dir(programFolder);
    const QStringList terms{
        QStringLiteral("1. Objet. Les présentes conditions s'appliquent à toutes les ventes de dispositifs médicaux, "
                       "implants et ancillaires conclues par %1 avec les établissements de santé.").arg(companyName),
        QStringLiteral("2. Commandes. Toute commande est ferme dès sa confirmation écrite. Les implants mis en dépôt "
                       "restent la propriété du vendeur jusqu'à la confirmation de leur pose."),
        QStringLiteral("3. Prix. Les prix s'entendent hors taxes, départ entrepôt. Les dispositifs inscrits sur la liste "
                       "des produits et prestations remboursables sont facturés au plus au tarif de responsabilité."),
        QStringLiteral("4. Paiement. Les factures sont payables à l'échéance indiquée. Tout retard entraîne des "
                       "pénalités au taux légal en vigueur et une indemnité forfaitaire de 40 euros pour frais de "
                       "recouvrement."),
        QStringLiteral("5. Traçabilité. Chaque unité livrée est identifiée par son numéro d'enregistrement, son lot et "
                       "sa date de péremption ; l'établissement conserve ces informations dans le dossier du patient."),
        QStringLiteral("6. Réserve de propriété. Le transfert de propriété n'intervient qu'au paiement complet du prix."),
        QStringLiteral("7. Litiges. Tout litige relève du tribunal de commerce du siège du vendeur.")};
    const QStringList delivery{
        QStringLiteral("A la réception, vérifiez l'intégrité des emballages stériles et la concordance des numéros "
                       "de lot et d'enregistrement avec ce bon de livraison."),
        QStringLiteral("Toute réserve doit être portée sur le bon du transporteur et confirmée par écrit dans les "
                       "48 heures."),
        QStringLiteral("Les implants en dépôt sont conservés à l'abri de la lumière et de l'humidité, entre 15 et 25 °C. "
                       "Un implant posé est confirmé par le bon de pose, qui déclenche sa facturation."),
        QStringLiteral("Les retours se font dans l'emballage d'origine, accompagnés de la copie de ce bon.")};
    // The prefixes must stay those of trailingPictures in the older barcode profile, which puts
    // cgv_ after invoices and credit notes and dosbl_ after delivery notes.
    const bool a = write_back_page(dir.filePath(QStringLiteral("cgv_%1.BMP").arg(code)),
                                   QStringLiteral("Conditions générales de vente"), terms);
    const bool b = write_back_page(dir.filePath(QStringLiteral("dosbl_%1.BMP").arg(code)),
                                   QStringLiteral("Réception des marchandises"), delivery);
    return a && b;
}

// Spans all invoices from the lowest to the highest number, in the database's own ordering of
// fac_no, counting only rows whose fac_lg is 'ENT'.
std::optional<EditionContext> demo_invoice_range(const DemoPrintCompany& company, const QString& mode) {
    const db::Database vente = db::Database::open(QDir(company.dataFolder).filePath(QStringLiteral("vente.mdb")));
    const QVariant first = vente.scalar(QStringLiteral("select min(fac_no) from strface where fac_lg = 'ENT'"));
    const QVariant last = vente.scalar(QStringLiteral("select max(fac_no) from strface where fac_lg = 'ENT'"));
    // min() over no rows still returns one row holding null, so emptiness shows in the value. The
    // last number needs no test of its own, as both queries share one filter.
    if (!first.isValid() || first.toString().isEmpty()) return std::nullopt;
    EditionContext c;
    c.kind = QStringLiteral("FAC");
    c.mode = mode;
    c.numDeb = first.toString();
    c.numFin = last.toString();
    c.codSte = company.code;
    c.nomSte = company.name;
    c.piedSte = company.footer;
    c.userAbr = QStringLiteral("ADM");
    // The separator is added because the context keeps its folders with one at the end.
    c.cheminApp = company.programFolder + QLatin1Char('/');
    c.cheminData = company.dataFolder;
    return c;
}

int print_demo_invoices(const DemoPrintCompany& company) {
    const std::optional<EditionContext> c = demo_invoice_range(company, QStringLiteral("EDT"));
    // Without invoices the engine is never started and the result is 0.
    if (!c) return 0;
    // Named, so that it lasts until the function returns, and declared before the engine, so that
    // it is destroyed after it.
    const print::RecordingScope recording;
    EditionEngine engine(standard_profile(), *c);
    engine.open();
    EditionChoices choices;
    choices.option1 = 0;
    return engine.edition_plage(choices);
}

}  // namespace kv::editions

namespace kv::editions {

void set_demo_factoring_settings(const QString& programFolder) {
    const std::pair<const char*, const char*> settings[] = {
        {kFactorNameSetting, kFactorNameDefault},
        {kFactorAddressSetting, "8 place des Célestins 69002 LYON"},
        {kFactorPhoneSetting, "04 72 00 00 00"},
        {kFactorAccountSetting, "30004  01234  00098765432  17"},
        {kFactorBankSetting, "BANQUE DES CELESTINS LYON"},
        {kIbanSetting, "FR76 3000 4012 3400 0987 6543 217"},
        {kBicSetting, "CELEFRPP"}};
    // The values are decoded as UTF-8 because some hold accented letters, which Latin-1 would turn
    // into two characters each; the keys go through Latin-1.
    for (const auto& [key, value] : settings) data::set_setting(programFolder, QLatin1String(key), QString::fromUtf8(value));
}

}  // namespace kv::editions
