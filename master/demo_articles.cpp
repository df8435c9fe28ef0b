// The articles of the demonstration company: hip and knee implants, tracked unit by unit,
// instruments kept as a quantity or not kept in stock, with their reimbursement codes,
// supplier quotes, accounts and one manufactured reference, written through the card's own
// write paths.
#include "data/installation.h"
#include "master/article_pricing.h"
#include "master/QV_artges.h"
#include "master/artges_store.h"
#include "master/vat_rule.h"

#include <QDate>
#include <QDir>

namespace kv::master {

namespace {

// The rows of kArticles fill these fields by position, so the declaration order is part of the
// data: a field added or moved here shifts the values of all the rows. Several neighbours are
// plain strings, and swapping two of them would still compile.
struct DemoArticle {
    const char *ref, *li1, *li2, *aig, *typ, *fam, *fou, *cat, *lpp, *tva;
    // Zero has two meanings in the table: a category "M" row gets its price in fill_demo_articles
    // from the sum of its components, while ANC-GUI-GEN really is stored at 0.
    double ttc;  // reference price including VAT (the LPP tariff for an LPP article)
    const char* nho;
};

// Kinds: "O" tracked, "K" kept as a quantity, "N" not kept in stock.
constexpr DemoArticle kArticles[] = {
    {"HAN-CUP-52", "COTYLE METAL-BACK HA D52", "SANS CIMENT", "O", "N", "HAN", "000001", "L", "3102170", "1", 635.33, "CE0123"},
    {"HAN-TIG-12", "TIGE FEMORALE HA TAILLE 12", "SANS CIMENT MONOBLOC", "O", "N", "HAN", "000001", "L", "3146452", "1", 1037.80, "CE0123"},
    {"HAN-TET-32", "TETE FEMORALE CERAMIQUE D32", "ALUMINE-ZIRCONE", "O", "N", "HAN", "000002", "L", "3191630", "1", 291.56, "CE0459"},
    {"HAN-INS-32", "INSERT POLYETHYLENE RETICULE D32", "", "O", "N", "HAN", "000002", "L", "3137021", "1", 176.21, "CE0459"},
    {"HAN-KIT-52", "KIT COTYLE + INSERT D52/32", "ASSOCIATION", "O", "N", "HAN", "000001", "M", "MULTI", "1", 0, "CE0123"},
    {"GEN-PTG-T3", "PROTHESE TOTALE GENOU T3", "CIMENTEE A GLISSEMENT", "O", "N", "GEN", "000003", "L", "3184480", "1", 1866.90, "CE0297"},
    {"GEN-UNI-T2", "PROTHESE UNICOMPARTIMENTAIRE T2", "FEMORALE ET TIBIALE", "O", "N", "GEN", "000003", "L", "3162520", "1", 1273.45, "CE0297"},
    {"GEN-ROT-35", "IMPLANT ROTULIEN PE D35", "CIMENTE", "O", "F", "GEN", "000004", "L", "3117433", "1", 148.50, "CE0086"},
    {"ANC-RAP-12", "RAPE FEMORALE TAILLE 12", "INSTRUMENT REUTILISABLE", "K", "N", "ANC", "000001", "L", "NSOUMIS", "2", 84.00, "CE"},
    {"ANC-IMP-01", "IMPACTEUR DE COTYLE", "INSTRUMENT REUTILISABLE", "K", "N", "ANC", "000002", "L", "NSOUMIS", "2", 126.00, "CE"},
    {"ANC-GUI-GEN", "GUIDE DE COUPE TIBIALE", "PRET DE BOITE", "N", "N", "ANC", "000003", "L", "NSOUMIS", "2", 0, "CE"},
    {"ANC-LAM-10", "LAMES DE SCIE OSCILLANTE X10", "USAGE UNIQUE", "N", "N", "ANC", "000004", "L", "NSOUMIS", "2", 42.00, "CE"},
    // A knee revision kit kept as a quantity, reimbursed under three codes, and a bone cement
    // known by its TIPS code.
    {"GEN-KIT-T3", "KIT REPRISE GENOU T3", "FEMORAL + TIBIAL + ROTULE", "K", "N", "GEN", "000003", "M", "MULTI", "1", 0, "CE0297"},
    {"HAN-CIM-40", "CIMENT OSSEUX 40 G", "AVEC ANTIBIOTIQUE", "N", "N", "HAN", "000002", "T", "", "1", 95.00, "CE0459"},
};

// Used for field names as well as values, since a QVariantMap needs QString keys when the name
// comes from a loop variable.
QString s(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Can be run again on a filled installation: each article, the blank supplier names and the
// manufactured reference have their own check, so what is already there is not overwritten.
// Exceptions are not caught here and reach the caller.
void fill_demo_articles(const data::InstallationPaths& paths) {
    // Articles and the manufactured reference are written to this database; the supplier quotes go
    // to the second one, and no transaction here spans the two.
    const auto mondrel = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    const auto fouach = db::Database::open(QDir(paths.data).filePath(QStringLiteral("fouach.mdb")));
    // Only the first row is read. An empty table gives a company with blank code and name instead
    // of stopping the fill.
    auto spec = mondrel.openRecordset(QStringLiteral("select spe_cod, spe_nom from strspecif"));
    const artges::Company company{spec.eof() ? QString() : spec.text(QStringLiteral("spe_cod")),
                                  spec.eof() ? QString() : spec.text(QStringLiteral("spe_nom"))};
    // Taken once, so all the records of one run carry the same date even if it passes midnight.
    const QDate today = QDate::currentDate();
    // The implants at the reduced rate (code "1"), the instruments at the normal rate (code "2").
    const VatRates vat(mondrel);

    for (const DemoArticle& a : kArticles) {
        const QString ref = s(a.ref);
        // An existing reference is left as it stands, and the skip covers the rest of the pass
        // too: neither its accounts nor its supplier quotes are touched.
        if (mondrel.scalar(QStringLiteral("select count(*) from strarticle where art_ref = ?"), {ref}).toInt() > 0)
            continue;
        // A code without a rate counts as 0 percent.
        const double rate = vat.codeRate(s(a.tva)).value_or(0);
        const QString kind = s(a.aig);
        // Besides the two "O"/"N" flags, this decides the minimum (2 for a tracked article, 5
        // otherwise) and, together with category "M", whether art_res takes the price including
        // VAT or 0.
        const bool tracked = kind == QLatin1String("O");
        // Stays empty for an article with a single code or none; those carry what they have in
        // art_lpp or art_tip.
        std::optional<artges::LppCodes> lpp;
        double ttc = a.ttc;
        // Must be tested before the general "M" case, because this kit is also category "M":
        // otherwise it would receive the hip kit's two codes and price.
        if (QLatin1String(a.ref) == QLatin1String("GEN-KIT-T3")) {
            lpp = artges::LppCodes{QStringLiteral("3184480"), QStringLiteral("3162520"), QStringLiteral("3117433"), {}, {}};
            // The amounts repeat the table prices of GEN-PTG-T3, GEN-UNI-T2 and GEN-ROT-35, in the
            // order of the codes above, giving 3288.85. A tariff changed in the table has to be
            // changed here as well.
            ttc = 1866.90 + 1273.45 + 148.50;
        } else if (QLatin1String(a.cat) == QLatin1String("M")) {
            lpp = artges::LppCodes{QStringLiteral("3102170"), QStringLiteral("3137021"), {}, {}, {}};
            // The prices of HAN-CUP-52 and HAN-INS-32, 811.54 together, replace the 0 of the table
            // row.
            ttc = 635.33 + 176.21;
        }
        // Formatting the amount and reading it back keeps just the decimals that format_amount
        // writes, so the stored price equals the displayed one. The main supplier's quote below is
        // 55 percent of this rounded value, rounded the same way.
        const double ht = read_amount(format_amount(ht_from_ttc(ttc, rate))).value_or(0);
        QVariantMap v{
            {"art_ref", ref},
            {"art_rfou", ref},
            {"art_li1", s(a.li1)},
            {"art_li2", s(a.li2)},
            {"art_aig", kind},
            {"art_typ", s(a.typ)},
            {"art_hom", tracked ? QStringLiteral("O") : QStringLiteral("N")},
            {"art_ste", tracked ? QStringLiteral("O") : QStringLiteral("N")},
            {"art_nho", s(a.nho)},
            {"art_fam", s(a.fam)},
            {"art_sfam", QStringLiteral("000")},
            {"art_fou", s(a.fou)},
            {"art_cat", s(a.cat)},
            {"art_lpp", s(a.lpp)},
            {"art_tip", QLatin1String(a.cat) == QLatin1String("T") ? QStringLiteral("CIM-G40-ATB") : QString()},
            {"art_tva", s(a.tva)},
            {"art_pv1", ht},
            {"art_ttc", ttc},
            {"art_res", QLatin1String(a.cat) == QLatin1String("M") || tracked ? ttc : 0.0},
            {"art_tar", QStringLiteral("T")},
            {"art_rem", QStringLiteral("0")},
            {"art_min", tracked ? 2.0 : 5.0},
            {"art_pam", 0.0}, {"art_dpa", 0.0}, {"art_stk", 0.0}, {"art_cdec", 0.0}, {"art_cdef", 0.0},
            {"art_crp", QString()},
            {"art_memo", QString()},
            {"art_fab", QStringLiteral("OUI")},
            {"art_typste", QStringLiteral("0")},
            {"art_distri", QStringLiteral("000000")},
            // Accounting imputation: sales, export, purchase, intra-community, Zodero.
            {"art_cpt", QStringLiteral("707100")},
            {"art_cpte", QStringLiteral("707100")},
            {"art_cpta", QStringLiteral("607100")},
            {"art_cpts", QStringLiteral("707100")},
            {"art_cptm", QStringLiteral("707100")},
        };
        // Insert replaces the value already under the key, so the instruments swap the default
        // accounts set above for their own. This has to come before save_article, which receives
        // the finished map.
        if (QLatin1String(a.fam) == QLatin1String("ANC")) {
            for (const char* f : {"art_cpt", "art_cpte", "art_cpts", "art_cptm"}) v.insert(s(f), QStringLiteral("707200"));
            v.insert(QStringLiteral("art_cpta"), QStringLiteral("607000"));
        }
        // For category "M" the component codes travel in lpp, beside the map, whose art_lpp holds
        // only "MULTI".
        artges::save_article(mondrel, artges::SaveMode::Add, v, company, QStringLiteral("ADM"), today, lpp);

        // The main supplier's quote, and a second source for the hip heads.
        artges::add_supplier_quote(fouach, {ref, s(a.fou), QString(), ref, read_amount(format_amount(ht * 0.55)).value_or(0), {}});
        // This comes on top of the main quote from supplier 000002. Its price is a fixed 148.0,
        // not derived from the article's price, and it carries the supplier's own reference.
        if (QLatin1String(a.ref) == QLatin1String("HAN-TET-32"))
            artges::add_supplier_quote(fouach, {ref, QStringLiteral("000003"), QString(), QStringLiteral("CER-32-AZ"), 148.0, {}});
    }
    // Supplier names as the supplier file knows them.
    if (mondrel.hasTable(QStringLiteral("strfournis"))) {
        // Runs after the article loop so that the quotes just added are included. The filter takes
        // any quote with a blank name, not only those of the demonstration articles, and leaves
        // names already filled in alone.
        auto q = fouach.openRecordset(QStringLiteral("select * from strfouach where fouach_nom is null or fouach_nom = ''"));
        for (; !q.eof(); q.moveNext()) {
            const QString name = mondrel.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"),
                                                {q.text(QStringLiteral("fouach_fou"))}).toString();
            // The record has to be put in edit mode before the value is set, and update writes it
            // before the cursor moves on.
            q.edit();
            q.setValue(QStringLiteral("fouach_nom"), name);
            q.update();
        }
    }

    // The one reference the company manufactures: its regulatory follow-up and materials.
    const QString made = QStringLiteral("GEN-ROT-35");
    // The test looks at the follow-up record, not at the article, so it still applies when the
    // loop skipped GEN-ROT-35. A record already present leaves the materials untouched too.
    if (!artges::read_fabrique(mondrel, made)) {
        artges::Fabrique f;
        f.cdm = QStringLiteral("III");
        f.gmdn = QStringLiteral("35667");
        // Dates are kept here as day/month/year text, not as QDate.
        f.datansm = QStringLiteral("14/03/2024");
        // An entry mask with no digits: no date is given.
        f.datarret = QStringLiteral("__/__/____");
        f.mmper = QStringLiteral("60");
        f.memospec = QStringLiteral("Stérilisation par rayonnement gamma 25 kGy");
        f.memocarto = QStringLiteral("Cartographie validée sur charge complète");
        f.memoexi = QStringLiteral("Double emballage stérile, étiquettes de traçabilité patient");
        f.refcdc = QStringLiteral("CDC-ROT-2024");
        f.refcontrat = QStringLiteral("CT-STE-0311");
        f.datce = QStringLiteral("02/09/2021");
        f.datexpce = QStringLiteral("01/09/2026");
        f.noce = QStringLiteral("12873");
        f.vente = QStringLiteral("O");
        f.achat = QStringLiteral("O");
        artges::save_fabrique(mondrel, made, f, QStringLiteral("ADM"), today);
        // Inside the same condition as the record, so a second run does not add the materials
        // again.
        for (const char* code : {"PEK", "TIT"}) artges::add_material(mondrel, made, s(code));
    }
}

}  // namespace kv::master
