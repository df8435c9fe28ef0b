#include "integration/kind_run.h"
#include "data/installation.h"
#include "data/settings.h"
#include "master/article_pricing.h"
#include "master/vat_rule.h"
#include "shell/signin.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace kv::integration {

// "1": manufacturer catalogue --------------------------------------------------------------------

namespace {
const QString kCatalogueSupplier = QStringLiteral("000041");
constexpr int kArticleReferenceSize = 13;  // art_ref of the article card
}  // namespace

RunResult integ_catalogue_fabricant(const RunContext& c) {
    return guarded(c, QStringLiteral("1"), false, [&](Run& run, const IntegrationFile& file) {
        require_code(run, QStringLiteral("strfournis"), QStringLiteral("fou_cod"), kCatalogueSupplier,
                     QStringLiteral("Le fournisseur"));
        // The articles (their designation alone: a large catalogue holds as many) and the TIPS
        // of the LPP codes read once; an article made by a line is known to the lines after it.
        QHash<QString, QString> articles =
            first_texts(c.mondrel, QStringLiteral("select art_ref, art_li1 from strarticle order by rowid"));
        const QHash<QString, QString> tipsOf =
            first_texts(c.mondrel, QStringLiteral("select lpp_code, lpp_tips from strlpp order by rowid"));
        const master::VatRates vatRates(c.mondrel);
        Row fixed = new_article_defaults(takeover_accounts());
        set(fixed, QStringLiteral("art_fou"), kCatalogueSupplier);
        set(fixed, QStringLiteral("art_cat"), QStringLiteral("L"));
        RowInserter added(c.mondrel, QStringLiteral("strarticle"), fixed);
        each_line(run, file, 7, [&](const FileLine& l, const QStringList& f) {
            const QString ref = field(f, 1);
            run.names(QStringLiteral("référence"), ref);
            const auto existing = articles.constFind(db::nocase_key(ref));
            if (existing != articles.constEnd()) {
                run.out.notices << QStringLiteral("la référence ") + ref + QStringLiteral(" est déjà créée ") + *existing;
                return;
            }
            if (ref.isEmpty()) run.refuse(QStringLiteral("la référence est vide"));
            // A reference the article card cannot hold is named here rather than by the engine.
            if (ref.size() > kArticleReferenceSize)
                run.refuse(QStringLiteral("la référence a %1 caractères, la fiche article en admet %2 (champ art_ref)")
                               .arg(ref.size())
                               .arg(kArticleReferenceSize));
            Row row = new_article(ref, takeover_accounts());
            const QString cut = set_designation(row, field(f, 2), 80);
            const auto tips = tipsOf.constFind(db::nocase_key(field(f, 3)));
            set(row, QStringLiteral("art_tip"), tips != tipsOf.constEnd() ? *tips : QString());
            set(row, QStringLiteral("art_lpp"), field(f, 3));
            set(row, QStringLiteral("art_fam"), field(f, 7).toUpper());
            set(row, QStringLiteral("art_sfam"), field(f, 7).toUpper());
            set(row, QStringLiteral("art_fou"), kCatalogueSupplier);
            const double ht = price_or_refuse(run, field(f, 4), QStringLiteral("le prix hors taxe"));
            const double ttc = price_or_refuse(run, field(f, 6), QStringLiteral("le prix TTC"));
            // The VAT code is the one whose rate in the company's table is the line's rate; an
            // article at a rate no code has would be invoiced at another: its line is named and
            // not written.
            const QString rateText = field(f, 5).trimmed();
            const double rate = rateText.isEmpty() ? 0 : amount_or_refuse(run, rateText, QStringLiteral("le taux de TVA"));
            const std::optional<QString> vatCode = rateText.isEmpty() ? std::nullopt : vatRates.codeOfRate(rate);
            if (!vatCode) {
                run.out.notices << line_head(c.filePath, l.number) + run.named +
                                       (rateText.isEmpty()
                                            ? QStringLiteral("le taux de TVA est vide")
                                            : QStringLiteral("le taux de TVA « %1 » n'est celui d'aucun code TVA de la société")
                                                  .arg(rateText)) +
                                       QStringLiteral(" : la ligne n'est pas intégrée");
                return;
            }
            // Prices that do not agree with their rate are stored as the file gives them, and
            // named, so that the operator corrects the card.
            const bool bothPrices = !field(f, 4).trimmed().isEmpty() && !field(f, 6).trimmed().isEmpty();
            if (const double expected = two_decimals(ht * (100 + rate) / 100); bothPrices && std::abs(expected - ttc) > 0.005)
                run.out.remarks << line_head(c.filePath, l.number) + run.named +
                                       QStringLiteral("le prix TTC « %1 » n'est pas le prix hors taxe « %2 » au taux « %3 » "
                                                      "(%4) : l'article est enregistré avec les prix du fichier")
                                           .arg(field(f, 6).trimmed(), field(f, 4).trimmed(), rateText,
                                                QString::number(expected, 'f', 2));
            set(row, QStringLiteral("art_tva"), *vatCode);
            set(row, QStringLiteral("art_pv1"), ht);
            set(row, QStringLiteral("art_ttc"), ttc);
            set(row, QStringLiteral("art_res"), ttc);
            set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
            added.add(row);
            if (!cut.isEmpty()) run.out.remarks << run.named + cut;
            articles.insert(db::nocase_key(ref), get(row, QStringLiteral("art_li1")).toString());
            ++run.out.count;
        });
    });
}

// Article files: "5", "0", and the prices of "A" ------------------------------------------------

namespace {

const QHash<QString, QString>& kestran_manufacturers() {
    static const QHash<QString, QString> t = {
        {"3SORTHO", "3SO"}, {"ARTHROTEK", "ART"}, {"ATF IMPLANTS", "ATF"}, {"BBI MEDICAL", "BBI"},
        {"BIOMATLANTE", "BIA"}, {"BIOTECH INTERNATIONAL", "BII"}, {"BIOTECHNI", "BIT"}, {"BRI", "BRI"},
        {"CEVENOLE", "CEV"}, {"EUROS", "EUS"}, {"EVOLUTIS", "EVO"}, {"EXATECH", "EXA"}, {"FAG", "FAG"},
        {"FOURNITURES HOSPITALIERES", "FHO"}, {QStringLiteral("Fournitures Hospitalières"), "FHO"},
        {"FRANCE MEDICA", "FME"}, {"FRANCEBLOC", "FBL"}, {"FRANCEMED", "FMD"}, {"GROUPE LEPINE", "GLE"},
        {"H.P.I.", "HPI"}, {"I. CERAM", "ISM"}, {"I.CERAM", "ISM"}, {"INTERPORE", "INP"}, {"IS MEDICAL", "INT"},
        {"ITAC", "ITA"}, {"LABORATOIRE SOBER", "SOB"}, {"LARS", "LAR"}, {"LINK", "LIK"}, {"MEDICALEX", "MED"},
        {"MEDTRONIC", "MET"}, {"MEMOMETAL", "MEM"}, {"MIL", "MIL"}, {"NEWCLIP", "NEC"}, {"NUMEDIC", "MUM"},
        {"OPOCRIN", "OPO"}, {"OSTEOMED", "OSM"}, {"PERMEDICA", "PME"}, {"PERY", "PEY"},
        {"PLUS ORTHOPEDICS", "PLO"}, {"PROTHYS ORTHOPEDIE", "POO"}, {"SAMMEX", "SAX"},
        {"SCHERING-PLOUGH", "SCP"}, {"SEM", "SEM"}, {"SMARTSPINE", "SMA"}, {"SOMEPIC", "SOM"}, {"STD", "STD"},
        {"STRYKER", "STR"}, {"TECNOSURGERY", "TSY"}, {"THT", "THT"}, {"TRANSYSTEME", "TRA"}, {"X-NOV", "XNO"},
        {"ZIMMER FRANCE", "ZIM"}, {"KASIOS", "KAS"},
    };
    return t;
}

// The LPP table read once: the TIPS and the tariff of each code.
using LppTable = QHash<QString, QVariantList>;
LppTable lpp_table(const db::Database& db) {
    return first_rows(db, QStringLiteral("select lpp_code, lpp_tips, lpp_ttc from strlpp order by rowid"));
}
std::optional<double> lpp_tariff(const LppTable& lpp, const QString& code, QString* tips) {
    const auto it = lpp.constFind(db::nocase_key(code));
    if (it == lpp.constEnd()) return std::nullopt;
    if (tips) *tips = it->at(0).toString();
    return db::number_value(it->at(1));
}

void set_prices(Row& row, double tariff, double rate) {
    set(row, QStringLiteral("art_pv1"), tariff != 0 ? two_decimals(tariff * 100 / (100 + rate)) : 0.0);
    set(row, QStringLiteral("art_ttc"), two_decimals(tariff));
    set(row, QStringLiteral("art_res"), two_decimals(tariff));
}

struct MakerCodes {
    QString family, supplier;
};

// What the makers' codes are checked against, read once for the run and kept up to date with
// what the run adds: the families of list "A", the first supplier of each family, the
// suppliers' codes (all keyed by db::nocase_key).
struct MakerTables {
    QSet<QString> families;
    QHash<QString, QString> supplierOfFamily;
    QSet<QString> suppliers;
    explicit MakerTables(const db::Database& db) {
        db.forEachRow(QStringLiteral("select num_par from strparam where cod_par = 'A'"), {},
                      [&](const QStringList&, const QVariantList& v) { families.insert(db::nocase_key(v.at(0).toString())); });
        db.forEachRow(QStringLiteral("select fou_cod, fou_fam from strfournis order by rowid"), {},
                      [&](const QStringList&, const QVariantList& v) {
                          suppliers.insert(db::nocase_key(v.at(0).toString()));
                          const QString family = db::nocase_key(v.at(1).toString());
                          if (!v.at(1).isNull() && !supplierOfFamily.contains(family))
                              supplierOfFamily.insert(family, v.at(0).toString());
                      });
    }
    void familyAdded(const QString& family) { families.insert(db::nocase_key(family)); }
    void supplierAdded(const QString& code, const QString& family) {
        suppliers.insert(db::nocase_key(code));
        if (!supplierOfFamily.contains(db::nocase_key(family))) supplierOfFamily.insert(db::nocase_key(family), code);
    }
};

// An article file of a takeover: the columns the kind reads (numbered from 1), how it reads the
// reference, the lines it passes over, and how a maker gives the family and the supplier of its
// articles (writing what the maker needs first: its list rows, a supplier, or a check).
struct ArticleFile {
    int fields, makerField, refField, designationField, lppField;
    bool severalCodes;      // the two columns after the LPP code hold a second and a third code
    double nonSubjectRate;  // the VAT rate a price without LPP code is taken at
    QString (*reference)(const QString& read);
    bool (*passedOver)(const QString& maker, const QString& ref);
    MakerCodes (*maker)(Run& run, MakerTables& tables, const QString& maker);
};

// The reference and the maker of an article line, the reference named for the refusals;
// nothing when the kind passes the line over.
struct ArticleLine {
    QString maker, ref;
};
std::optional<ArticleLine> article_line(Run& run, const ArticleFile& p, const QStringList& f) {
    ArticleLine a{trim_spaces(field(f, p.makerField)), p.reference(field(f, p.refField))};
    run.names(QStringLiteral("référence"), a.ref);
    if (p.passedOver(a.maker, a.ref)) return std::nullopt;
    return a;
}

// KESTRAN: the family of the manufacturer table and the supplier of the family; a new family
// gets its list rows and a supplier. No list row and no supplier are made for an empty family.
const ArticleFile& kestran_articles() {
    static const ArticleFile p{
        13, 3, 6, 5, 7, true, 20,
        [](const QString& read) { return trim_spaces(read); },
        [](const QString& maker, const QString& ref) {
            if (maker == QLatin1String("CERIA") || maker == QLatin1String("DEPUY") || maker == QLatin1String("SUPPRIME"))
                return true;
            if (ref.endsWith(QLatin1Char('.')) || ref.startsWith(QLatin1Char('.')) || ref.startsWith(QLatin1Char('?')))
                return true;
            return ref.size() > 13;
        },
        [](Run& run, MakerTables& tables, const QString& maker) {
            MakerCodes m{kestran_manufacturers().value(maker), QStringLiteral("000000")};
            if (m.family.isEmpty()) return m;
            if (tables.families.contains(db::nocase_key(m.family))) {
                m.supplier = tables.supplierOfFamily.value(db::nocase_key(m.family), m.supplier);
            } else {
                add_family_rows(run.c.mondrel, m.family, maker);
                tables.familyAdded(m.family);
                m.supplier = create_supplier(run.c.mondrel, maker, m.family);
                tables.supplierAdded(m.supplier, m.family);
            }
            return m;
        }};
    return p;
}

// QUIMEL: the family and the supplier are fixed by maker (the supplier must be there); a new
// family gets its list rows.
const ArticleFile& quimel_articles() {
    static const ArticleFile p{
        8, 2, 1, 3, 8, false, 5.5,
        [](const QString& read) { return read.startsWith(QLatin1String("B-")) ? QStringLiteral("B") + read.mid(2) : read; },
        [](const QString& maker, const QString&) { return maker == QLatin1String("HALDERWYN"); },
        [](Run& run, MakerTables& tables, const QString& maker) {
            struct Codes {
                const char* family;
                const char* supplier;
            };
            static const QHash<QString, Codes> makers = {
                {"BIOMET", {"F01", "000001"}},   {"TAMBRIX", {"F38", "000038"}},  {"IMPLANET", {"F25", "000025"}},
                {"EXACTECH", {"F60", "000060"}}, {"FNDI", {"F43", "000043"}},     {"TECHNIMED", {"F33", "000033"}},
                {"KONIGSEE", {"F44", "000044"}},
            };
            MakerCodes m;
            const auto it = makers.constFind(maker);
            if (it == makers.constEnd()) return m;
            m = {QString::fromLatin1(it->family), QString::fromLatin1(it->supplier)};
            if (!tables.suppliers.contains(db::nocase_key(m.supplier)))
                refuse_missing_code(run, m.supplier, QStringLiteral("Le fournisseur de %1,").arg(maker));
            if (!tables.families.contains(db::nocase_key(m.family))) {
                add_family_rows(run.c.mondrel, m.family, maker);
                tables.familyAdded(m.family);
            }
            return m;
        }};
    return p;
}

// The article takeover of a file: one new article a line, classed by its LPP codes.
RunResult article_file(const RunContext& c, const QString& kind, const ArticleFile& p) {
    return guarded(c, kind, false, [&](Run& run, const IntegrationFile& file) {
        // The tables the lines are looked up in, read once; what a line adds is known to the
        // lines after it.
        QSet<QString> articles = reference_keys(c.mondrel, QStringLiteral("select art_ref from strarticle"));
        QSet<QString> codeLists = reference_keys(c.mondrel, QStringLiteral("select lpp_ref from strartlpp"));
        const LppTable lpp = lpp_table(c.mondrel);
        MakerTables makers(c.mondrel);
        const double reimbursedRate = master::default_vat_rate(c.mondrel);
        Row fixed = new_article_defaults(takeover_accounts());
        set(fixed, QStringLiteral("art_cat"), QStringLiteral("L"));
        set(fixed, QStringLiteral("art_dat_creation"), c.today.toString(QStringLiteral("yyyyMMdd")));
        set(fixed, QStringLiteral("art_dat_maj"), c.today.toString(QStringLiteral("yyyyMMdd")));
        RowInserter addedArticles(c.mondrel, QStringLiteral("strarticle"), fixed),
            addedCodes(c.mondrel, QStringLiteral("strartlpp"));
        const CountedWrite codesUpdate(c.mondrel, QStringLiteral("strartlpp"),
                                       QStringLiteral("update strartlpp set lpp_1 = ?, lpp_2 = ?, lpp_3 = ?, lpp_4 = '', "
                                                      "lpp_5 = '' where lpp_ref = ?"));
        each_line(run, file, p.fields, [&](const FileLine& l, const QStringList& f) {
            const std::optional<ArticleLine> line = article_line(run, p, f);
            if (!line) return;
            const QString& ref = line->ref;
            if (ref.isEmpty()) run.refuse(QStringLiteral("la référence de l'article est vide"));
            if (articles.contains(db::nocase_key(ref))) return;
            Row row = new_article(ref, takeover_accounts());
            if (const QString cut = set_designation(row, field(f, p.designationField), 80); !cut.isEmpty())
                run.out.remarks << run.named + cut;
            const QString l1 = field(f, p.lppField);
            const QString l2 = p.severalCodes ? field(f, p.lppField + 1) : QString();
            const QString l3 = p.severalCodes ? field(f, p.lppField + 2) : QString();
            // A reimbursed article takes code "1" at the rate the company's table gives it.
            double tariff = 0, rate = reimbursedRate;
            if (!l2.isEmpty() || !l3.isEmpty()) {
                set(row, QStringLiteral("art_cat"), QStringLiteral("M"));
                set(row, QStringLiteral("art_tip"), QString());
                set(row, QStringLiteral("art_lpp"), QStringLiteral("MULTI"));
                if (codeLists.contains(db::nocase_key(ref))) {
                    codesUpdate.execute({l1, l2, l3, ref});
                } else {
                    addedCodes.add({{QStringLiteral("lpp_ref"), ref}, {QStringLiteral("lpp_1"), l1}, {QStringLiteral("lpp_2"), l2},
                                    {QStringLiteral("lpp_3"), l3}, {QStringLiteral("lpp_4"), QString()},
                                    {QStringLiteral("lpp_5"), QString()}});
                    codeLists.insert(db::nocase_key(ref));
                }
                for (const QString& code : {l1, l2, l3})
                    if (const auto t = lpp_tariff(lpp, code, nullptr)) tariff += *t;
                // An article of several codes is reimbursed as one of one code.
                set(row, QStringLiteral("art_tva"), QStringLiteral("1"));
            } else if (l1.isEmpty()) {
                set(row, QStringLiteral("art_tip"), QStringLiteral("NONSOUMIS"));
                set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
                set(row, QStringLiteral("art_lpp"), QStringLiteral("NSOUMIS"));
                set(row, QStringLiteral("art_tva"), QStringLiteral("2"));
                rate = p.nonSubjectRate;
            } else {
                QString tips;
                const auto t = lpp_tariff(lpp, l1, &tips);
                set(row, QStringLiteral("art_tip"), t ? tips : QString());
                tariff = t.value_or(0);
                set(row, QStringLiteral("art_cat"), QStringLiteral("L"));
                set(row, QStringLiteral("art_lpp"), l1);
                set(row, QStringLiteral("art_tva"), QStringLiteral("1"));
            }
            const MakerCodes m = p.maker(run, makers, line->maker);
            if (m.family.isEmpty()) run.out.remarks << QStringLiteral("non codifié ") + line->maker;
            set(row, QStringLiteral("art_fam"), m.family);
            set(row, QStringLiteral("art_sfam"), m.family);
            set(row, QStringLiteral("art_fou"), m.supplier);
            set_prices(row, tariff, rate);
            stamp_article(row, c.user, c.today);
            addedArticles.add(row);
            articles.insert(db::nocase_key(ref));
            ++run.out.count;
        });
    });
}

}  // namespace

RunResult integ_articles_kestran(const RunContext& c) { return article_file(c, QStringLiteral("5"), kestran_articles()); }

RunResult integ_articles_quimel(const RunContext& c) { return article_file(c, QStringLiteral("0"), quimel_articles()); }

// "A": the sale prices of the KESTRAN articles without LPP code, from the same file.
RunResult integ_tarif_non_lpp(const RunContext& c) {
    return guarded(c, QStringLiteral("A"), false, [&](Run& run, const IntegrationFile& file) {
        const ArticleFile& p = kestran_articles();
        // The articles read once; the last line of an article gives its prices, and each article
        // whose prices change is written once.
        const QHash<QString, QVariantList> articles = first_rows(
            c.mondrel, QStringLiteral("select art_ref, rowid, art_tva, art_pv1, art_ttc, art_res from strarticle order by rowid"));
        // The three amounts alone, not the row they were set in: a file prices many articles.
        struct Prices {
            int line;
            QVariant pv, ttc, res;
        };
        const master::VatRates vatRates(c.mondrel);
        QHash<QString, Prices> priced;
        QStringList order;  // the articles' keys in the order the file first prices them
        each_line(run, file, p.fields, [&](const FileLine& l, const QStringList& f) {
            const std::optional<ArticleLine> line = article_line(run, p, f);
            if (!line) return;
            if (!(field(f, p.lppField) == QLatin1String("0") || field(f, p.lppField).isEmpty())) return;
            if (field(f, 11) == QLatin1String("0") || field(f, 11).isEmpty()) return;
            const QString key = db::nocase_key(line->ref);
            const auto a = articles.constFind(key);
            if (a == articles.constEnd()) {
                run.out.notices << line_head(c.filePath, l.number) + QStringLiteral("référence inconnue ") + line->ref;
                return;
            }
            // The rate of the article's code in the company's table; a code the table does
            // not hold is taken at the rate it stands for in the takeover's files.
            const QString code = a->at(1).toString();
            const double rate = vatRates.codeRate(code).value_or(code == QLatin1String("2") ? 20 : 5.5);
            const double price = price_or_refuse(run, field(f, 11), QStringLiteral("le prix TTC"));
            Row prices;
            set_prices(prices, price, rate);
            if (!priced.contains(key)) order << key;
            priced.insert(key, {l.number, get(prices, QStringLiteral("art_pv1")), get(prices, QStringLiteral("art_ttc")),
                                get(prices, QStringLiteral("art_res"))});
            ++run.out.count;
        });
        const CountedWrite update(c.mondrel, QStringLiteral("strarticle"),
                                  QStringLiteral("update strarticle set art_pv1 = ?, art_ttc = ?, art_res = ? where rowid = ?"));
        // A stored amount holds the value when it is that number (not a text nor empty).
        const auto holds = [](const QVariant& stored, const QVariant& value) {
            return !stored.isNull() && stored.typeId() != QMetaType::QString && stored.toDouble() == value.toDouble();
        };
        for (const QString& key : order) {
            const QVariantList& a = articles[key];
            const Prices& w = priced[key];
            const QVariant &pv = w.pv, &ttc = w.ttc, &res = w.res;
            if (holds(a.at(2), pv) && holds(a.at(3), ttc) && holds(a.at(4), res)) continue;
            run.at(w.line);
            update.execute({pv, ttc, res, a.at(0)});
        }
    });
}

namespace {

// An article table copied into the company ("7", "B"): the database it is read from, the
// supplier every new article is given when the kind fixes it (written as the kind gives it: the
// copy between company folders does not consult the target's suppliers), the count and the reading of its rows, the fields taken as they are, the accounts
// of the new articles, and what the kind completes of each one (false: the article is not taken).
struct ArticleCopy {
    const db::Database& source;
    QString fixedSupplier;
    QString count, select;
    const char* alsoCopied;  // the one field the kind copies beyond those every copy takes
    Accounts accounts;
    std::function<bool(Run&, const db::Recordset&, Row&)> complete;
};

void copy_articles(Run& run, const ArticleCopy& p) {
    ui::Progress& progress = run.count(kArticlesProgress, p.source.scalar(p.count).toInt());
    // The company's articles read once; those the copy adds are known to the rows after them.
    QSet<QString> articles = reference_keys(run.c.mondrel, QStringLiteral("select art_ref from strarticle"));
    RowInserter added(run.c.mondrel, QStringLiteral("strarticle"));
    for (db::Recordset s = p.source.openRecordset(p.select); !s.eof(); s.moveNext()) {
        const ui::Progress::Step turn(progress);
        const QString ref = s.text(QStringLiteral("art_ref"));
        if (articles.contains(db::nocase_key(ref))) continue;
        Row row{{QStringLiteral("art_ref"), ref},          {QStringLiteral("art_cpt"), p.accounts.cpt},
                {QStringLiteral("art_cpte"), p.accounts.cpte}, {QStringLiteral("art_cpta"), p.accounts.cpta},
                {QStringLiteral("art_cpts"), p.accounts.cpts}, {QStringLiteral("art_cptm"), p.accounts.cptm}};
        static const char* copied[] = {"art_rfou", "art_li1", "art_li2", "art_typ", "art_hom", "art_ste", "art_sfam",
                                       "art_nho", "art_tip", "art_cat", "art_lpp", "art_tva", "art_pv1", "art_ttc",
                                       "art_res", "art_tar", "art_rem", "art_pam", "art_stk", "art_min", "art_cdec",
                                       "art_cdef", "art_aig", "art_crp", "art_ori", "art_gpie", "art_pays", "art_memo"};
        for (const char* name : copied) set(row, QString::fromLatin1(name), s.value(QString::fromLatin1(name)));
        set(row, QString::fromLatin1(p.alsoCopied), s.value(QString::fromLatin1(p.alsoCopied)));
        if (!p.fixedSupplier.isEmpty()) set(row, QStringLiteral("art_fou"), p.fixedSupplier);
        if (!p.complete(run, s, row)) continue;
        // The fields the copied article starts without, its stamps, and the row added.
        for (const char* empty : {"art_refeq", "art_li3", "art_li1a", "art_li2a", "art_li3a", "art_noce"})
            set(row, QString::fromLatin1(empty), QString());
        set(row, QStringLiteral("art_typste"), QStringLiteral("0"));
        set(row, QStringLiteral("art_fab"), QStringLiteral("000"));
        set(row, QStringLiteral("art_datexpce"), QStringLiteral("__/__/____"));
        set(row, QStringLiteral("art_distri"), QStringLiteral("000000"));
        stamp_article(row, run.c.user, run.c.today);
        added.add(row);
        articles.insert(db::nocase_key(ref));
        ++run.out.count;
    }
}

RunResult copied_articles(const RunContext& c, const QString& kind, const ArticleCopy& p) {
    return guarded(c, kind, false, [&](Run& run, const IntegrationFile&) { copy_articles(run, p); });
}
}  // namespace

// "7": article takeover through the codification ---------------------------------------------------

RunResult integ_articles_codification(const RunContext& c) {
    return copied_articles(c, QStringLiteral("7"), {
        .source = c.mondrel,
        .count = QStringLiteral("select count(*) from strarticleVL"),
        .select = QStringLiteral("select * from strarticleVL order by art_ref, rowid"),
        .alsoCopied = "art_dpa",
        .accounts = takeover_accounts(),
        .complete = [](Run& run, const db::Recordset& s, Row& row) {
            const QString ref = s.text(QStringLiteral("art_ref"));
            bool out = false;
            QString family;
            const QString sourceFamily = s.text(QStringLiteral("art_fam"));
            const Codification fam = cherche_codification(run.c.mondrel, QStringLiteral("A"), sourceFamily);
            if (fam.found()) {
                if (fam.value == kNotTaken) out = true;
                else family = fam.value.trimmed();
            } else if (sourceFamily.isEmpty()) {
                family = QStringLiteral("000");
            } else {
                run.out.notices << QStringLiteral("Article : ") + ref + QStringLiteral(" Famille Veldrin : ") +
                                       sourceFamily + QStringLiteral(" inconnue dans codification");
                out = true;
            }
            const std::optional<QString> supplier =
                codified_supplier(run, QStringLiteral("Article : ") + ref, s.text(QStringLiteral("art_fou")));
            if (out || !supplier) return false;
            set(row, QStringLiteral("art_fam"), family);
            set(row, QStringLiteral("art_fou"), *supplier);
            return true;
        }});
}

// "B": family copy between company folders -----------------------------------------------------------

namespace {

QString as_folder(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

}  // namespace

namespace {

// A folder of the settings: kept relative to the installation when inside it; one inside another
// installation is never opened (empty, with `refusal` set).
QString family_folder(const QString& programFolder, const char* key, const QString& def, QString* refusal) {
    const QString stored = data::setting(programFolder, QLatin1String(key), def).toString();
    const QString folder = data::setting_path(programFolder, as_folder(stored), refusal);
    return folder.isEmpty() ? folder : as_folder(folder);
}

}  // namespace

QString family_copy_source_folder(const QString& programFolder, QString* refusal) {
    return family_folder(programFolder, setting_key::KestranFolder, QStringLiteral("D:\\Korvalis\\kestran\\"), refusal);
}

QString family_copy_target_folder(const QString& programFolder, QString* refusal) {
    return family_folder(programFolder, setting_key::TambrixFolder, QStringLiteral("D:\\Korvalis\\tambrix\\"), refusal);
}

QString family_copy_question(const QString& programFolder, const QString& sourceFolder, const QString& targetFolder) {
    return QStringLiteral("Les articles de la famille H2 du dossier « %1 » vont être copiés dans le dossier « %2 ». "
                          "Voulez-vous continuer ? ")
        .arg(data::shown_path(programFolder, sourceFolder), data::shown_path(programFolder, targetFolder));
}

QString family_copy_refusal(const QString& programFolder, const QString& sourceFolder, const QString& targetFolder,
                            const QString& user) {
    const QString source = QDir(sourceFolder).filePath(QStringLiteral("mondrel.mdb"));
    const QString target = QDir(targetFolder).filePath(QStringLiteral("mondrel.mdb"));
    for (const QString& folder : {sourceFolder, targetFolder}) {
        QString refusal;
        if (data::setting_path(programFolder, folder, &refusal).isEmpty() && !refusal.isEmpty()) return refusal;
    }
    if (!QFileInfo::exists(source))
        return QStringLiteral("La base « %1 » n'existe pas").arg(data::shown_path(programFolder, source));
    if (!QFileInfo::exists(target))
        return QStringLiteral("La base « %1 » n'existe pas").arg(data::shown_path(programFolder, target));
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return QStringLiteral("Les dossiers source et destination sont le même dossier");
    // The target must be a company this installation opens: a row of the company list, or,
    // in an installation without a list, the data folder the program starts on.
    const QString list = QDir(programFolder).filePath(QStringLiteral("societe.mdb"));
    QStringList folders;
    if (QFileInfo::exists(list)) {
        db::Database companies = db::Database::open(list, db::OpenMode::ReadOnly);
        for (db::Recordset r = companies.openRecordset(QStringLiteral("select soc_chemin from strsociete")); !r.eof();
             r.moveNext())
            folders << r.text(QStringLiteral("soc_chemin")).trimmed();
    } else if (const QString line = data::read_startup_line(programFolder, QStringLiteral("chemin_data.txt"), nullptr);
               !line.isEmpty()) {
        folders << data::startup_folder(programFolder, line);
    }
    bool listed = false;
    for (const QString& f : folders) {
        if (f.isEmpty()) continue;
        const QString candidate = QFileInfo(QDir(as_folder(f)).filePath(QStringLiteral("mondrel.mdb"))).canonicalFilePath();
        listed = listed || (!candidate.isEmpty() && candidate == QFileInfo(target).canonicalFilePath());
    }
    if (!listed)
        return QStringLiteral("Le dossier « %1 » n'est pas celui d'une société de la liste des sociétés")
            .arg(data::shown_path(programFolder, targetFolder));
    const QString rights = QDir(targetFolder).filePath(QStringLiteral("droits_users.mdb"));
    bool admin = false;
    if (QFileInfo::exists(rights)) {
        db::Database users = db::Database::open(rights, db::OpenMode::ReadOnly);
        for (db::Recordset r = users.openRecordset(QStringLiteral("select par_profil from strparam where par_abr = ?"), {user});
             !r.eof(); r.moveNext())
            admin = admin || may_integrate(r.text(QStringLiteral("par_profil")));
    }
    if (!admin)
        return QStringLiteral("Vous n'avez pas de compte administrateur dans la société du dossier « %1 »")
            .arg(data::shown_path(programFolder, targetFolder));
    return {};
}

RunResult integ_articles_h2(const RunContext& c) {
    return copied_articles(c, QStringLiteral("B"), {
        .source = c.source,
        .fixedSupplier = QStringLiteral("000017"),
        .count = QStringLiteral("select count(*) from strarticle where art_fam='H2'"),
        .select = QStringLiteral("Select * from strarticle where art_fam='H2' order by art_ref"),
        .alsoCopied = "art_fam",
        .accounts = {QStringLiteral("707200000"), QStringLiteral("707010000"), QStringLiteral("607005000"),
                     QStringLiteral("707011000"), QStringLiteral("707008000")},
        .complete = [](Run&, const db::Recordset&, Row& row) {
            set(row, QStringLiteral("art_dpa"), 0.0);
            return true;
        }});
}

}  // namespace kv::integration
