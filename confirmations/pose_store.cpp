/*
 * Keeps the confirmations and their lines in step with the stock units they place. Saving a line
 * marks units as placed and writes the line; releasing it finds them again by the same marks, then
 * gives them back or deletes those created for the confirmation. The two sides live in separate
 * files, so such work runs on the product database's connection with the confirmations attached to
 * it, under one commit. Another desk may move or invoice a confirmation meanwhile, so line saves,
 * header changes and deletions look for its header again in the transaction that writes. Around
 * this, the code picks a zone's files, upgrades older databases and fills the work tables and the
 * shared cross-zone list.
 */
#include "confirmations/pose_store.h"

#include "data/give_back.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/zone_files.h"
#include "platform/ui/dates.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <optional>

namespace kv::confirmations {

namespace {

// The reference of a text line. Such a line places no unit, so save_line() and release_line() work
// on the confirmation database alone when they meet it.
const QString kPoseText = QStringLiteral("TX");

// This company's units are also told apart by their document, and its pick list has no manual
// stock entry row. Spaces around the code are ignored, but its case counts.
bool pose_is_zk(const QString& companyCode) { return companyCode.trimmed() == QLatin1String("ZK"); }

// Columns and values of a row, in the order they are written.
struct PoseRow {
    // The two lists are filled together by put() and bound by position: adding to one alone would
    // shift the values that follow into the wrong columns.
    QStringList columns;
    QVariantList values;
    void put(const char* column, const QVariant& v) {
        columns << QString::fromLatin1(column);
        values << v;
    }
    // Gives one mark per column: fac_aa and fac_no in strcdel give "insert into strcdel (fac_aa,
    // fac_no) values (?, ?)". The names go into the text because a table or column cannot be
    // bound; the values are bound by the caller.
    QString insert(const QString& table) const {
        const QStringList marks(columns.size(), QStringLiteral("?"));
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
};

// Turns "05/03/2024" into "20240305", so that comparing texts compares dates. Nothing is checked
// here: check_header() validates both dates before it compares their keys.
QString pose_date_key(const QString& date) {
    return date.mid(6, 4) + date.mid(3, 2) + date.left(2);
}

bool pose_valid_date(const QString& d) {
    const QDate date = ui::parse_french_date(d);
    return date.isValid() && !ui::year_out_of_reach(date);
}

// A text line keeps its year, number, line number and text; its lot, supplier, renewal and order
// fields are emptied and its quantity is 0, whatever the boxes still held. fac_fac is written for
// text lines alone, the others leaving it to the table's default.
void pose_line_row(PoseRow& r, const PoseLine& l) {
    const bool text = l.ref == kPoseText;
    r.put("fac_aa", l.aa);
    r.put("fac_no", l.no);
    r.put("fac_lg", l.lg);
    r.put("fac_ref", text ? kPoseText : l.ref);
    r.put("fac_li1", l.li1);
    r.put("fac_lot", text ? QString() : l.lot);
    r.put("fac_imm", QString());
    r.put("fac_fou", text ? QString() : l.fou);
    r.put("fac_nfou", text ? QString() : l.nfou);
    r.put("fac_rnv", text ? QString() : l.rnv);
    r.put("fac_cde", text ? QString() : l.cde);
    if (text) r.put("fac_fac", QString());
    r.put("fac_qte", text ? 0 : l.qte);
}

}  // namespace

// These zones come first in rebuild_cross_zone_list(), in this order, and unlike the other zones
// they are not tested there for the existence of their file.
const QStringList& pose_list_zones() {
    static const QStringList zones = {"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ", "WYN"};
    return zones;
}

// An empty zone means the main files. A named one must have a product database in the zone list,
// and both of its files must exist. On failure refusal holds the text for the user and both paths
// are empty, so callers must test refusal before opening anything.
PoseFiles pose_files(const db::Database& mondrel, const QString& dataFolder, const QString& zone) {
    PoseFiles f;
    const QDir folder(dataFolder);
    if (zone.isEmpty()) {
        f.confirmations = folder.absoluteFilePath(QStringLiteral("cdekstr.mdb"));
        f.products = folder.absoluteFilePath(QStringLiteral("mondrel.mdb"));
    } else {
        // kNoZone is a code of the list but not a zone with files of its own: here it is refused,
        // and the main files are asked for with an empty zone.
        const QString products = zone == kv::data::kNoZone ? QString() : kv::data::zone_database_path(mondrel, dataFolder, zone);
        if (products.isEmpty()) {
            f.refusal = QStringLiteral("La zone \"%1\" n'est pas une zone commerciale de la liste des zones : "
                                       "ses confirmations de pose ne peuvent pas être ouvertes.")
                            .arg(zone);
            return f;
        }
        f.zone = zone;
        f.products = products;
        f.confirmations = folder.absoluteFilePath(QStringLiteral("cdekstr_%1.mdb").arg(zone));
    }
    // Tested before any opening, so that the user reads which file is absent. Both paths are
    // cleared even when just one is missing, as one without the other cannot serve.
    for (const QString& p : {f.confirmations, f.products}) {
        if (!QFileInfo::exists(p)) {
            f.refusal = QStringLiteral("La base %1 est introuvable dans le dossier des données.").arg(QFileInfo(p).fileName());
            f.confirmations.clear();
            f.products.clear();
            return f;
        }
    }
    return f;
}

// The reverse of the name built by pose_files(): "cdekstr_pev.mdb" gives "PEV" and "cdekstr.mdb"
// gives an empty text. Upper case makes two desks that spell the file name differently agree on
// the same zone.
QString confirmations_file_zone(const QString& confirmationsPath) {
    static const QRegularExpression re(QStringLiteral("^cdekstr_(.+)\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QFileInfo(confirmationsPath).fileName());
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Returns true just when the field was added, so calling it at each opening costs one look at the
// table. The field and its "000000" are one transaction: no confirmation is left with an empty
// number by a failure between the two.
bool ensure_invoice_number_field(const db::Database& confirmations) {
    if (confirmations.tableDef(QStringLiteral("strcdee")).hasField(QStringLiteral("numero_fac"))) return false;
    db::in_transaction(confirmations, [&] {
        confirmations.appendField(QStringLiteral("strcdee"),
                                  db::FieldDef{QStringLiteral("numero_fac"), db::FieldType::Text, 6, true, false});
        confirmations.execute(QStringLiteral("update strcdee set numero_fac = '000000'"));
    });
    return true;
}

// Year then number: "2024" and "000123" give "2024000123". Numbers are counted by year, and
// nbl_dep holds the number alone, so this mark is what separates the units of two confirmations
// with the same number.
QString placement_mark(const QString& aa, const QString& no) { return aa + no; }

// Binds three values in this order: number, line number, placement mark. They are what save_line()
// writes on a unit, so a change to what it writes must be made here too, or placed units could no
// longer be found and released.
QString placed_units_condition() {
    return QStringLiteral("nbl_dep = ? and imm_sam = ? and tes_vte = 'L' and ann_sam = ?");
}

// Gives the units placed before the mark existed their ann_sam, and returns how many were marked.
// It is built to be run again: units already marked are not matched, and lines that have marked
// units are skipped.
int mark_legacy_placements(const QString& confirmationsPath, const QString& productsPath) {
    // Every placement saved since the mark exists marks its units, so the pass has nothing to
    // do once it ran on a confirmation database: its step row says so.
    const QString step = QStringLiteral("marques_pose");
    // The step row is a convenience: a file another workstation holds locked at that moment
    // is left without it, and the next opening runs the pass again (it finds what it marked).
    const auto locked = [](const db::DbError& e) {
        // Just these three errors mean that another desk has the file; whoever catches them lets
        // any other error through.
        return e.number() == db::err::FileInUse || e.number() == db::err::CannotLock || e.number() == db::err::Locked;
    };
    bool steps = false;
    {
        db::Database c = db::Database::open(confirmationsPath);
        const QString table = QStringLiteral("strmaj");
        steps = c.hasTable(table);
        // The step row is looked for first, so that an opening after a finished pass costs one
        // small read and does not scan the units.
        if (steps && c.scalar(QStringLiteral("select 1 from strmaj where maj_etape = ? limit 1"), {step}).isValid())
            return 0;
        if (!steps) {
            // A database made before the steps were kept gets their table, empty.
            try {
                c.createTable(*kv::data::registry().table(QStringLiteral("cdekstr.mdb"), table));
                // Stays false when the table could not be created because of a lock: done() then
                // writes nothing, and the next opening tries again.
                steps = true;
            } catch (const db::DbError& e) {
                if (!locked(e)) throw;
            }
        }
    }
    db::Database p = db::Database::open(productsPath);
    db::Attached cdp(p, confirmationsPath, QStringLiteral("kv_pose"));
    const auto done = [&] {
        if (steps) p.execute(QStringLiteral("insert into kv_pose.strmaj (maj_etape) values (?)"), {step});
    };
    // Nothing to look for once every placed unit carries a mark (the usual case).
    if (!p.scalar(QStringLiteral("select 1 from strproduit where tes_vte = 'L' and coalesce(ann_sam, '') = '' and "
                                 "coalesce(imm_sam, '') <> '' limit 1"))
             .isValid()) {
        try {
            db::in_transaction(p, done);
        } catch (const db::DbError& e) {
            if (!locked(e)) throw;
        }
        return 0;
    }
    // A document's units carry its number twice (nbl_dep and num_vte); a placement writes
    // nbl_dep only.
    const QString where = QStringLiteral(
        "tes_vte = 'L' and coalesce(ann_sam, '') = '' and nbl_dep = ? and imm_sam = ? and ref_art = ? and "
        "lot_art = ? and num_dep = ? and substr(dat_vte, 7, 4) in (?, ?) and coalesce(num_vte, '') <> nbl_dep");
    // params follow the marks of the condition above: number, line, reference, lot, depot, then
    // two years. The years are that of the confirmation and that of its date, because a
    // confirmation keeps its year when its date is changed to the next one.
    struct Candidate {
        QString mark;
        QVariantList params;
        int qte = 0;
    };
    // The lines to mark, read first, then again under the write lock when one is found.
    const auto candidates = [&] {
        std::vector<Candidate> found;
        for (db::Recordset lines = p.openRecordset(QStringLiteral(
                 "select l.fac_aa, l.fac_no, l.fac_lg, l.fac_ref, l.fac_lot, l.fac_qte, h.fac_dep, h.fac_dat "
                 "from kv_pose.strcdel l join kv_pose.strcdee h on h.fac_aa = l.fac_aa and h.fac_no = l.fac_no "
                 "where h.fac_lg = 'ENT' and h.fac_cpt = 'N' and l.fac_lg <> '000' and l.fac_ref <> 'TX' "
                 "order by l.fac_aa, l.fac_no, l.fac_lg"));
             !lines.eof(); lines.moveNext()) {
            const QString aa = lines.text("fac_aa"), no = lines.text("fac_no"), lg = lines.text("fac_lg");
            Candidate c{placement_mark(aa, no),
                        {no, lg, lines.text("fac_ref"), lines.text("fac_lot"), lines.text("fac_dep"), aa,
                         lines.text("fac_dat").right(4)},
                        static_cast<int>(lines.number("fac_qte"))};
            // A line saved since the mark exists marked all its units.
            if (p.scalar(QStringLiteral("select 1 from strproduit where ") + placed_units_condition() +
                             QStringLiteral(" limit 1"),
                         {no, lg, c.mark})
                    .isValid())
                continue;
            const int count = p.scalar(QStringLiteral("select count(*) from strproduit where ") + where, c.params).toInt();
            // A line is marked when the units found are exactly its quantity. With a quantity of 3
            // and 2 or 4 units found, nothing tells which are its own, so the line is left alone.
            if (count > 0 && count == c.qte) found.push_back(c);
        }
        return found;
    };
    // This first search runs without the write lock, which is then not held during a long scan
    // that may find nothing.
    const bool found = !candidates().empty();
    // The marks and the step's row are one commit over both files.
    return db::in_transaction(p, [&] {
        int marked = 0;
        // Read again under the write lock: another workstation may have changed them meanwhile.
        if (found) {
            for (const Candidate& c : candidates()) {
                // The new mark is bound first because "set" comes before "where" in the statement;
                // the candidate's own values follow in the order of the condition.
                QVariantList update = {c.mark};
                update << c.params;
                marked += p.execute(QStringLiteral("update strproduit set ann_sam = ? where ") + where, update);
            }
        }
        // Written even when no line could be marked: what is left has no sure match, and searching
        // again at each opening would give the same result.
        done();
        return marked;
    });
}

// " 42 " gives "000042" and "0001234" gives "001234", while "1234567" keeps its seven digits. A
// text that is not made of digits alone comes back unchanged, spaces included, so the caller
// cannot take the result for a number without checking.
QString six_digits(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!re.match(text).hasMatch()) return text;
    const QString digits = text.trimmed();
    const QString stripped = QString::number(digits.toLongLong());
    return stripped.length() >= 6 ? stripped : stripped.rightJustified(6, QLatin1Char('0'));
}

// Gives 4 as "004". The padding makes the text order of fac_lg the order of the numbers, which the
// queries sorted by fac_lg rely on; it holds up to 999, as 1000 takes four characters.
QString three_digits(int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

// Reads the number at the start and ignores the rest: "12 u" gives 12, "abc" and an empty text
// give 0.
int leading_number(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const qlonglong v = m.captured(1).toLongLong(&ok);
    // Large numbers are capped: 2500000 gives 1000000. This keeps the value within an int and
    // leaves room for a caller that adds to it, as the line numbering does.
    if (!ok || v > 1000000 || v < -1000000) return v < 0 ? -1000000 : 1000000;
    return static_cast<int>(v);
}

// Stricter than six_digits(): after trimming, anything but one to six digits gives an empty text.
// "42" gives "000042", while "1234567", "-3" and "4a" are refused.
QString typed_number(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,6}$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return {};
    return six_digits(t);
}

// The hour is optional: an empty text or an untouched mask passes. Anything else must be a real
// time with two digits on each side, so "08:30" passes and "24:00" does not.
bool pose_valid_time(const QString& t) {
    if (t == QLatin1String("__:__") || t.trimmed() == QLatin1String(":") || t.isEmpty()) return true;
    return QTime::fromString(t, QStringLiteral("HH:mm")).isValid();
}

// Returns the first failure, with its message and the name of the box to go back to; an empty
// result means that the header can be written. isSurgeon may be an empty function, which skips
// that check, and the code "000" is accepted without asking it.
HeaderCheck check_header(const PoseHeader& h, const std::function<bool(const QString&)>& isSurgeon) {
    if (h.clt.isEmpty()) return {QStringLiteral("Client obligatoire"), QStringLiteral("Txtclt")};
    if (h.chr.isEmpty()) return {QStringLiteral("Chirurgien obligatoire"), QStringLiteral("txtchr")};
    if (isSurgeon && h.chr != QLatin1String("000") && !isSurgeon(h.chr))
        return {QStringLiteral("Chirurgien inconnu : ce code n'est pas celui d'un chirurgien"), QStringLiteral("txtchr")};
    if (!pose_valid_date(h.intervention)) return {QStringLiteral("Date intervention invalide"), QStringLiteral("Mskint")};
    if (!pose_valid_date(h.liv)) return {QStringLiteral("Date livraison invalide"), QStringLiteral("Mskint")};
    if (!pose_valid_date(h.dat)) return {QStringLiteral("Date commande invalide"), QStringLiteral("Mskdat")};
    // Comes after the three date checks because the keys mean nothing for a malformed date.
    // Delivery on the day of the intervention passes; on 04/03/2024 for an intervention of
    // 05/03/2024, "20240304" is below "20240305" and is refused.
    if (pose_date_key(h.liv) < pose_date_key(h.intervention))
        return {QStringLiteral("Date livraison < date d'intervention"), QStringLiteral("Mskint")};
    if (!pose_valid_time(h.hre)) return {QStringLiteral("Heure invalide"), QStringLiteral("Mskhre")};
    return {};
}

bool asks_distributor(const QString& companyCode, const QString& family, bool adding) {
    return !pose_is_zk(companyCode) && family != QLatin1String("001") && adding;
}

QString missing_pose_counter_text(const QString& year) {
    return QStringLiteral("la numérotation de confirmations de pose pour l'année '") + year +
           QStringLiteral("' n'est pas paramétrée");
}

// Writes the "ENT" row of a new confirmation and fills in h.aa and h.no. The date must have passed
// check_header(): its last four characters become both the confirmation's year and the year of the
// counter used.
void create_header(const db::Database& confirmations, const QString& dataFolder, const QString& numberingZone,
                   PoseHeader& h) {
    const QString year = h.dat.right(4);
    data::NumberRequest request;
    request.dataFolder = dataFolder;
    request.kind = QStringLiteral("CDP");
    request.year = year;
    request.zone = numberingZone;
    request.missingCounterText = missing_pose_counter_text(year);
    h.aa = year;
    PoseRow r;
    r.put("fac_aa", h.aa);
    r.put("fac_no", h.no);
    r.put("fac_lg", QStringLiteral("ENT"));
    r.put("fac_clt", h.clt);
    r.put("fac_nom", h.nom);
    r.put("fac_l1", h.l1);
    r.put("fac_l2", h.l2);
    r.put("fac_l3", h.l3);
    r.put("fac_l4", h.l4);
    r.put("fac_l5", h.l5);
    r.put("fac_pat", h.pat);
    r.put("fac_chr", h.chr);
    r.put("fac_dem", h.dem);
    r.put("fac_hre", h.hre);
    r.put("fac_dep", h.dep);
    r.put("fac_dat", h.dat);
    r.put("fac_dos", h.dos);
    r.put("fac_int", h.intervention);
    r.put("fac_liv", h.liv);
    r.put("fac_nclt", h.nclt);
    r.put("fac_lvn", h.lvn);
    r.put("fac_lv1", h.lv1);
    r.put("fac_lv2", h.lv2);
    r.put("fac_lv3", h.lv3);
    r.put("fac_lv4", h.lv4);
    r.put("fac_lv5", h.lv5);
    r.put("fac_hor", h.hor);
    r.put("fac_text1", h.text1);
    r.put("fac_text2", h.text2);
    r.put("fac_cpt", QStringLiteral("N"));
    // The number is taken inside the transaction that writes the header (the counter attached
    // to the confirmations' connection): a header that cannot be written gives its number back.
    data::AttachedCounter counter(confirmations, request);
    // h.no is assigned once the transaction has succeeded, so after a failure it does not carry a
    // number that was given back.
    h.no = db::in_transaction(confirmations, [&] {
        const QString no = counter.take();
        // Index 1 is fac_no because it is the second column put above. A column added before it
        // would send the number to the wrong field.
        r.values[1] = no;
        confirmations.execute(r.insert(QStringLiteral("strcdee")), r.values);
        return no;
    });
}

namespace {
// The header's boxes as the window shows them and a change writes them back.
QStringList header_card_fields() {
    // Wider than what update_header() writes: the client's code, name and address, fac_nclt and
    // fac_cpt are loaded with the card, though that update leaves them as they are. A header field
    // added to the window belongs in this list as well as in the update.
    return {"fac_clt", "fac_nom", "fac_l1",  "fac_l2",  "fac_l3",  "fac_l4",    "fac_l5",    "fac_pat",
            "fac_chr", "fac_dem", "fac_hre", "fac_dep", "fac_dat", "fac_dos",   "fac_int",   "fac_liv",
            "fac_nclt", "fac_lvn", "fac_lv1", "fac_lv2", "fac_lv3", "fac_lv4",  "fac_lv5",   "fac_hor",
            "fac_text1", "fac_text2", "fac_cpt"};
}
QStringList header_card_keys() { return {"fac_aa", "fac_no", "fac_lg"}; }
data::CardName header_card_name(const QString& no) {
    return data::CardName::feminine(QStringLiteral("La confirmation ") + no);
}
}  // namespace

// For a row already read. It uses the same keys and fields as the overload that reads the row
// itself, so both give update_header() the same kind of card.
data::LoadedCard header_card(const db::Recordset& row) {
    data::LoadedCard card(header_card_name(row.text("fac_no")));
    return card.add(row, QStringLiteral("strcdee"), header_card_keys(), header_card_fields());
}

data::LoadedCard header_card(const db::Database& confirmations, const QString& aa, const QString& no) {
    data::LoadedCard card(header_card_name(no));
    return card.read(confirmations, QStringLiteral("strcdee"), header_card_keys(), {aa, no, QStringLiteral("ENT")},
                     header_card_fields());
}

// Returns the number of rows changed, 0 meaning that the header is no longer in this file. A null
// loaded skips the comparison with the row as it was first shown.
int update_header(const db::Database& confirmations, const PoseHeader& h, const data::LoadedCard* loaded) {
    return db::in_transaction(confirmations, [&] {
        // Gone from this file: its clinic's zone change took it, which the caller says.
        if (!header_in_file(confirmations, QStringLiteral("main"), h.aa, h.no)) return 0;
        // Done inside the transaction and before the write, so that no other desk can change the
        // row between the comparison and the update.
        if (loaded) loaded->check(confirmations);
        return confirmations.execute(
            QStringLiteral("update strcdee set fac_pat = ?, fac_chr = ?, fac_dem = ?, fac_hre = ?, fac_dep = ?, "
                           "fac_dat = ?, fac_dos = ?, fac_int = ?, fac_liv = ?, fac_lvn = ?, fac_lv1 = ?, fac_lv2 = ?, "
                           "fac_lv3 = ?, fac_lv4 = ?, fac_lv5 = ?, fac_hor = ?, fac_text1 = ?, fac_text2 = ? "
                           "where fac_no = ? and fac_aa = ? and fac_lg = 'ENT'"),
            {h.pat, h.chr, h.dem, h.hre, h.dep, h.dat, h.dos, h.intervention, h.liv, h.lvn, h.lv1, h.lv2, h.lv3, h.lv4,
             h.lv5, h.hor, h.text1, h.text2, h.no, h.aa});
    });
}

// The schema says where to look: "main" on the confirmation database's own connection, or the
// attached name when the caller works from the product database. It is put into the SQL text, so
// it must be a name chosen by the code.
bool header_in_file(const db::Database& connection, const QString& schema, const QString& aa, const QString& no) {
    return connection
        .scalar(QStringLiteral("select count(*) from %1.strcdee where fac_aa = ? and fac_no = ? and fac_lg = 'ENT'")
                    .arg(schema),
                {aa, no})
        .toInt() > 0;
}

// Reads the header as the caller's transaction sees it. One row with fac_cpt "T" is enough to call
// the confirmation invoiced, whatever other rows say, and the invoice number is then taken from
// that row.
HeaderState header_state(const db::Database& connection, const QString& schema, const QString& aa, const QString& no) {
    HeaderState state;
    db::Recordset rs = connection.openRecordset(
        QStringLiteral("select fac_cpt, numero_fac from %1.strcdee where fac_aa = ? and fac_no = ? and fac_lg = 'ENT' "
                       "order by rowid")
            .arg(schema),
        {aa, no});
    for (; !rs.eof(); rs.moveNext()) {
        state.found = true;
        if (rs.text("fac_cpt") == QLatin1String("T")) {
            state.invoiced = true;
            state.invoice = rs.text("numero_fac");
        }
    }
    return state;
}

// An empty number or "000000", the value given to rows without an invoice number, leaves the
// bracket out; "000451" adds " (facture N° 000451)". The three texts are filled in by one call, so
// a percent sign inside one of them is not taken for a marker.
QString invoiced_confirmation_text(const QString& no, const QString& invoice, const QString& refused) {
    const QString number = invoice.isEmpty() || invoice == QLatin1String("000000")
                               ? QString()
                               : QStringLiteral(" (facture N° %1)").arg(invoice);
    return QStringLiteral("La confirmation N° %1 a été facturée entre-temps%2. %3").arg(no, number, refused);
}

QString moved_confirmation_text(const QString& no, const QString& refused) {
    return QStringLiteral("La confirmation N° %1 n'est plus dans ce fichier : sa clinique a changé de zone "
                          "entre-temps. %2")
        .arg(no, refused);
}

// "AB", "05/03/2024" and "000123" give "AB24-000123": the year is the last two characters of the
// date.
QString order_reference(const QString& abbreviation, const QString& date, const QString& number) {
    return abbreviation + date.right(2) + QLatin1Char('-') + number;
}

// Names the column that tells apart units of the same reference and lot. depot_groups() and
// save_line() must both take it from here, because the key picked in one is searched for in the
// other. The result is one of two fixed names, so it can be put into SQL text.
QString group_key_field(const QString& companyCode, const QString& companyName) {
    if (!pose_is_zk(companyCode) && companyName.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("dat_per");
    return QStringLiteral("dat_ste");
}

// Consumes line.qte free units of the picked group and writes the line. A refusal comes back as a
// status with nothing written; a quantity below 1 or a database error is thrown. The status keeps
// its initial value when nothing stops the save.
LineSave save_line(const QString& confirmationsPath, const QString& productsPath, const PoseLine& line,
                   const UnitGroup& group, const QString& companyCode, const QString& companyName) {
    LineSave result;
    PoseRow row;
    pose_line_row(row, line);
    // A zone change of the clinic may have moved the confirmation to another zone's file since
    // the window opened it, or another desk invoiced it: a line is written only under its
    // header still awaiting invoicing, read in the transaction that writes it.
    if (line.ref == kPoseText) {
        db::Database c = db::Database::open(confirmationsPath);
        db::in_transaction(c, [&] {
            const HeaderState header = header_state(c, QStringLiteral("main"), line.aa, line.no);
            if (!header.found || header.invoiced) {
                result.status = header.found ? LineSave::Status::Invoiced : LineSave::Status::Moved;
                result.invoice = header.invoice;
                // Leaves the transaction's function alone, not save_line(): the transaction ends
                // with nothing written and the refusal is returned below.
                return;
            }
            c.execute(row.insert(QStringLiteral("strcdel")), row.values);
        });
        return result;
    }
    // A line without units could not be deleted afterwards, since release_line() refuses a line
    // that has no placed unit.
    if (line.qte < 1) throw db::DbError(db::err::InvalidArgument, QStringLiteral("Quantité incorrecte"));
    // The units and the line commit together: the confirmation database is attached to the
    // product database's connection.
    db::Database p = db::Database::open(productsPath);
    db::Attached cdp(p, confirmationsPath, QStringLiteral("kv_pose"));
    const QString key = group_key_field(companyCode, companyName);
    // The same tests as the listing in depot_groups(): depot, free state, reference, lot, key, and
    // the client's filter added below. The column name is filled in by arg() and the values are
    // bound in the order of the marks.
    QString sql = QStringLiteral("select rowid from strproduit where num_dep = ? and tes_vte = 'N' and ref_art = ? "
                                 "and lot_art = ? and %1 = ?")
                      .arg(key);
    QVariantList params = {group.depot, line.ref, line.lot, group.key};
    if (pose_is_zk(companyCode)) {
        sql += QStringLiteral(" and nbl_dep = ?");
        params << group.document;
    }
    if (!group.owned.condition.trimmed().isEmpty()) {
        // The brackets keep an "or" inside the filter from undoing the conditions that come before
        // it.
        sql += QStringLiteral(" and (%1)").arg(group.owned.condition);
        params += group.owned.values;
    }
    // Units go in the order in which they were entered, so two desks reading the same group choose
    // the same ones first.
    sql += QStringLiteral(" order by rowid");
    db::in_transaction(p, [&] {
        // Invoiced at another desk meanwhile: its units are sold on that invoice, and a line
        // under it would never be billed.
        const HeaderState header = header_state(p, cdp.name(), line.aa, line.no);
        if (!header.found || header.invoiced) {
            result.status = header.found ? LineSave::Status::Invoiced : LineSave::Status::Moved;
            result.invoice = header.invoice;
            return;
        }
        // The rows are listed before any is changed: the updates take units out of the very
        // condition that the query reads. The count is made inside the transaction too, so units
        // consumed by another desk since the pick are not counted.
        QList<qint64> units;
        for (db::Recordset rs = p.openRecordset(sql, params); !rs.eof(); rs.moveNext()) units << rs.value(0).toLongLong();
        result.found = units.size();
        if (units.isEmpty()) {
            result.status = LineSave::Status::NoUnit;
            return;
        }
        // With 5 asked and 3 left, no unit is taken: the line is refused whole, and found carries
        // the 3 for the message.
        if (line.qte > units.size()) {
            result.status = LineSave::Status::TooFew;
            return;
        }
        // A placed unit is its confirmation's client's: it names it, so that it follows its
        // client and never the depot's next one.
        for (int i = 0; i < line.qte; ++i)
            p.execute(QStringLiteral("update strproduit set nbl_dep = ?, tes_vte = 'L', dat_vte = ?, imm_sam = ?, "
                                     "ann_sam = ?, clt_dep = coalesce(nullif(?, ''), clt_dep) where rowid = ?"),
                      {line.no, group.date, line.lg, placement_mark(line.aa, line.no), group.client.trimmed(), units[i]});
        // Written after the units and under the same commit, so a line exists with exactly its
        // quantity of marked units. release_line() depends on that equality. An empty client
        // leaves each unit's clt_dep as it was.
        p.execute(row.insert(QStringLiteral("kv_pose.strcdel")), row.values);
    });
    return result;
}

// Counts the depot's free units of one reference in groups of equal lot, key, state and, for "ZK",
// document. Rows are compared with the last group alone, so units are gathered when they follow
// each other in the query's order.
std::vector<DepotGroup> depot_groups(const db::Database& products, const QString& reference, const QString& depot,
                                     const QString& companyCode, const QString& companyName,
                                     const data::UnitFilter& owned) {
    std::vector<DepotGroup> groups;
    const bool zk = pose_is_zk(companyCode);
    const QString key = group_key_field(companyCode, companyName);
    const bool ofClient = !owned.condition.trimmed().isEmpty();
    db::Recordset rs = products.openRecordset(
        QStringLiteral("select ref_art, lot_art, %1 as pose_key, tes_vte, pro_li1, nbl_dep from strproduit "
                       "where ref_art = ? and num_dep = ? and tes_vte = 'N'%2 order by ref_art, lot_art, num_ste, rowid")
            .arg(key, ofClient ? QStringLiteral(" and (%1)").arg(owned.condition) : QString()),
        QVariantList{reference, depot} + (ofClient ? owned.values : QVariantList{}));
    for (; !rs.eof(); rs.moveNext()) {
        DepotGroup u;
        u.reference = rs.text("ref_art").trimmed();
        u.lot = rs.text("lot_art");
        u.key = rs.text("pose_key");
        u.state = rs.text("tes_vte");
        u.label = rs.text("pro_li1");
        // A constant outside "ZK", where the document does not split the groups.
        u.document = zk ? rs.text("nbl_dep") : QStringLiteral("000000");
        if (!groups.empty()) {
            DepotGroup& g = groups.back();
            if (g.reference == u.reference && g.lot == u.lot && g.key == u.key && g.state == u.state &&
                (!zk || g.document == u.document)) {
                // Two units of lot A followed by one of lot B give a group counting 2, then a
                // group counting 1.
                ++g.count;
                continue;
            }
        }
        u.count = 1;
        groups.push_back(u);
    }
    return groups;
}

// Replaces the whole content of cumul in one transaction, so the grid does not read a half-written
// list. The table is also emptied by propose_orders(): what one leaves there does not survive the
// other.
void write_depot_groups(const db::Database& work, const std::vector<DepotGroup>& groups, const QString& depot,
                        const QString& companyCode) {
    db::in_transaction(work, [&] {
        work.execute(QStringLiteral("delete from cumul"));
        const QString insert = QStringLiteral(
            "insert into cumul (ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, lib_tri, dep_tri, doc_tri) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const DepotGroup& g : groups)
            work.execute(insert, {g.reference, g.lot, g.key, g.state, g.count, g.label, depot, g.document});
        // This row opens the manual stock entry. DBGrid11_DblClick() knows it by the text "SAISIE
        // STOCK", so the two must be changed together.
        if (!pose_is_zk(companyCode))
            work.execute(insert, {QStringLiteral("SAISIE STOCK"), QStringLiteral("000"), QString(), QString(), 0,
                                  QStringLiteral("SAISIE MANUELLE"), QStringLiteral("000"), QStringLiteral("000000")});
    });
}

QString depot_groups_query(const QString& companyCode) {
    return pose_is_zk(companyCode)
               ? QStringLiteral("select * from cumul order by ref_tri, lot_tri, ste_tri, tes_tri, doc_tri, rowid")
               : QStringLiteral("select * from cumul order by ref_tri, lot_tri, ste_tri, tes_tri, rowid");
}

// Deletes one line and undoes what save_line() did to its units. The units created for this
// confirmation are deleted, the others go back to stock, and the line goes in the same
// transaction. A line that has already gone counts as released, so a second call does no harm. Any
// other status means that the line is still there.
LineRelease release_line(const PoseDeletion& where, const QString& aa, const QString& no, const QString& lg) {
    LineRelease result;
    db::Database c = db::Database::open(where.confirmations);
    db::Recordset lines = c.openRecordset(
        QStringLiteral("select fac_ref, fac_qte from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? "
                       "order by rowid"),
        {no, aa, lg});
    // A zone change of the clinic may have taken the confirmation to another zone's file since
    // the window opened it: nothing is deleted under a header that is not here.
    const auto moved = [&] {
        result.status = LineRelease::Status::Moved;
        result.no = no;
    };
    if (lines.eof()) {
        // Deleted meanwhile: nothing left to give back, unless the whole confirmation left.
        lines.close();
        if (!header_in_file(c, QStringLiteral("main"), aa, no)) moved();
        return result;
    }
    const QString ref = lines.text("fac_ref");
    const int qte = static_cast<int>(lines.number("fac_qte"));
    lines.close();
    // The marker takes the schema: empty on the confirmations' own connection, "kv_pose." when
    // they are attached to the product database.
    const QString deleteLine = QStringLiteral("delete from %1strcdel where fac_no = ? and fac_aa = ? and fac_lg = ?");
    if (ref == kPoseText) {
        // A text line places no unit.
        db::in_transaction(c, [&] {
            if (!header_in_file(c, QStringLiteral("main"), aa, no)) return moved();
            c.execute(deleteLine.arg(QString()), {no, aa, lg});
        });
        return result;
    }
    // This connection is given up before the same file is attached to the other one, which will
    // have to write in it.
    c.close();
    db::Database p = db::Database::open(where.products);
    db::Attached cdp(p, where.confirmations, QStringLiteral("kv_pose"));
    // The article's stock count lives in the master database, which is the product database
    // itself outside the zones.
    std::optional<db::Attached> main;
    QString articles = QStringLiteral("main");
    // Outside the zones both paths are the same file, already open as "main", and it must not be
    // attached a second time. Absolute paths are compared so that two spellings of one path count
    // as equal.
    if (QFileInfo(where.mondrel).absoluteFilePath() != QFileInfo(where.products).absoluteFilePath()) {
        main.emplace(p, where.mondrel, QStringLiteral("kv_pose_main"));
        articles = main->name();
    }
    const QVariantList placed = {no, lg, placement_mark(aa, no)};
    const QString condition = placed_units_condition();
    // The units this confirmation created on the spot: its delivery, entered in its year.
    QStringList marks;
    // Starts with the three values of the placement, because createdCondition starts with that
    // condition; the delivery "CDP " plus number and the years follow. entree_stock_auto() writes
    // that delivery text, so both places must keep the same form.
    QVariantList created = placed;
    created << QStringLiteral("CDP ") + no;
    for (const QString& y : where.entryYears) {
        marks << QStringLiteral("?");
        created << y;
    }
    const QString createdCondition =
        condition + QStringLiteral(" and num_liv = ? and substr(dat_liv, 7, 4) in (%1)").arg(marks.join(QStringLiteral(", ")));
    const auto count = [&](const QString& where, const QVariantList& params) {
        return p.scalar(QStringLiteral("select count(*) from strproduit where ") + where, params).toInt();
    };
    if (!header_in_file(p, cdp.name(), aa, no)) {
        moved();
        return result;
    }
    result.found = count(condition, placed);
    if (result.found == 0) {
        result.status = LineRelease::Status::NoUnit;
        return result;
    }
    // Units that do not match the line's quantity mean that some were changed elsewhere. Nothing
    // is released then, as giving back part of a line would leave the rest without one.
    if (result.found != qte) {
        result.status = LineRelease::Status::CountDiffers;
        return result;
    }
    // Without entry years the list in the condition would be empty, so no unit is counted as
    // created and all of them are given back.
    const int createdCount = marks.isEmpty() ? 0 : count(createdCondition, created);
    // The other units go back to whoever owns them now (the clinic the placement named), in its
    // current depot and file, through the one give-back.
    data::GiveBackRequest request;
    // Tells the give-back which files this connection already holds and under which names, so that
    // it can write through them within the same transaction.
    request.mondrelPath = where.mondrel;
    request.dataFolder = QFileInfo(where.mondrel).absolutePath();
    request.attached.insert(where.products, QStringLiteral("main"));
    request.attached.insert(where.confirmations, cdp.name());
    if (main) request.attached.insert(where.mondrel, main->name());
    data::GiveBackPart part;
    part.units = {condition, placed};
    if (!marks.isEmpty()) {
        // Takes the placed units that were not created here. A unit with no delivery makes the
        // inner test null, and "not null" would drop it from both sets; coalesce turns it into 0,
        // so it is given back. The values are bound in that order: the placement, then the created
        // set.
        part.units.condition = QStringLiteral("(%1) and not coalesce((%2), 0)").arg(condition, createdCondition);
        part.units.values = placed + created;
    }
    // With a quantity of 5 of which 2 were created here, 3 must be given back.
    part.expected = qte - createdCount;
    const QString empty;
    // Clears the fields that save_line() filled and makes the unit free again with "N". clt_dep is
    // not reset here, so the unit still names the client of the placement.
    part.set = {{"nbl_dep", empty}, {"dat_vte", empty}, {"tes_vte", "N"}, {"imm_sam", empty}, {"ann_sam", empty}};
    part.label = QStringLiteral("ligne ") + lg;
    request.parts.push_back(part);
    // Read again in the give-back's transaction: the header still here, the units created on
    // the spot still those counted.
    struct Gone {};
    // Thrown to leave the give-back's transaction from inside: a plain return would let it go on
    // and commit. They are types of their own so that a database error is not mistaken for one of
    // these two cases.
    struct Changed {};
    data::GiveBackResult back;
    try {
        back = data::give_back(p, request, [&] {
        if (!header_in_file(p, cdp.name(), aa, no)) throw Gone{};
        if (!marks.isEmpty()) {
            result.removed = p.execute(QStringLiteral("delete from strproduit where ") + createdCondition, created);
            if (result.removed != createdCount) throw Changed{};
            // art_stk goes down by the units deleted alone; those given back are not counted in it
            // here. A null count is taken as 0.
            if (result.removed > 0)
                p.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) - ? where art_ref = ?")
                              .arg(articles),
                          {result.removed, ref});
        }
        p.execute(deleteLine.arg(QStringLiteral("kv_pose.")), {no, aa, lg});
        });
    } catch (const Gone&) {
        // What was deleted has been undone with the transaction, so the result must not report it.
        result.removed = 0;
        moved();
        return result;
    } catch (const Changed&) {
        result.removed = 0;
        result.status = LineRelease::Status::CountDiffers;
        return result;
    }
    if (!back.ok()) {
        result.status = LineRelease::Status::Refused;
        result.message = back.refusal;
    }
    return result;
}

// Takes back the units created for a line that was then abandoned, and returns how many went. A
// unit must carry one of the given numbers, the reference and this confirmation's delivery, and
// still be free: one placed meanwhile stays. The article's count goes down by what was really
// deleted, in the same transaction.
int remove_created_units(const PoseDeletion& where, const QString& no, const QString& ref, const QStringList& numbers) {
    if (numbers.isEmpty()) return 0;
    db::Database p = db::Database::open(where.products);
    std::optional<db::Attached> main;
    QString articles = QStringLiteral("main");
    if (QFileInfo(where.mondrel).absoluteFilePath() != QFileInfo(where.products).absoluteFilePath()) {
        main.emplace(p, where.mondrel, QStringLiteral("kv_pose_main"));
        articles = main->name();
    }
    // The reference and the delivery come first, then one value for each mark of the "in" list.
    // The early return above keeps that list from being empty.
    QVariantList params = {ref, QStringLiteral("CDP ") + no};
    for (const QString& n : numbers) params << n;
    const QString units = QStringLiteral("from strproduit where pro_ann = '20' and ref_art = ? and num_liv = ? and "
                                         "tes_vte = 'N' and imm_art in (%1)")
                              .arg(QStringList(numbers.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    int removed = 0;
    db::in_transaction(p, [&] {
        removed = p.execute(QStringLiteral("delete ") + units, params);
        if (removed > 0)
            p.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) - ? where art_ref = ?")
                          .arg(articles),
                      {removed, ref});
    });
    return removed;
}

// An empty text means that the line was released. The text for a moved confirmation needs r.no,
// which release_line() fills in for that status.
QString release_refusal(const LineRelease& r) {
    switch (r.status) {
    case LineRelease::Status::NoUnit:
        return QStringLiteral("Il n'y a plus de produits pour cette référence en dépot - suppression de cette ligne "
                              "abandonnée");
    case LineRelease::Status::CountDiffers:
        return QStringLiteral("vous n'avez plus que ") + QString::number(r.found) +
               QStringLiteral(" produits identiques (ref+lot+stérilisation) sur cette ligne- suppression de cette "
                              "ligne abandonnée");
    case LineRelease::Status::Moved:
        return moved_confirmation_text(r.no, QStringLiteral("La ligne n'est pas supprimée."));
    case LineRelease::Status::Refused:
        return r.message;
    case LineRelease::Status::Released:
        break;
    }
    return {};
}

QStringList delete_confirmation(const PoseDeletion& where, const QString& aa, const QString& no) {
    QStringList refusals;
    QStringList lines;
    {
        // The line numbers are read first and this connection is left before release_line() opens
        // the same file to delete from it.
        db::Database c = db::Database::open(where.confirmations);
        // Taken to another zone's file since the window opened it: nothing is deleted here.
        if (!header_in_file(c, QStringLiteral("main"), aa, no))
            return {moved_confirmation_text(no, QStringLiteral("La confirmation n'est pas supprimée."))};
        for (db::Recordset rs = c.openRecordset(QStringLiteral("select fac_lg from strcdel where fac_no = ? and "
                                                               "fac_aa = ? and fac_lg <> '000' order by fac_lg, rowid"),
                                                {no, aa});
             !rs.eof(); rs.moveNext())
            lines << rs.text("fac_lg");
    }
    for (const QString& lg : lines) {
        const LineRelease r = release_line(where, aa, no, lg);
        // The confirmation left between two lines: the ones that remain are in another file, so
        // one message replaces the list of refusals.
        if (r.status == LineRelease::Status::Moved)
            return {moved_confirmation_text(no, QStringLiteral("La confirmation n'est pas supprimée."))};
        if (r.status != LineRelease::Status::Released) refusals << release_refusal(r);
    }
    // The header goes last, since release_line() deletes nothing under a header it cannot find.
    if (refusals.isEmpty()) {
        db::Database c = db::Database::open(where.confirmations);
        db::in_transaction(c, [&] {
            if (!header_in_file(c, QStringLiteral("main"), aa, no)) {
                refusals << moved_confirmation_text(no, QStringLiteral("La confirmation n'est pas supprimée."));
                return;
            }
            c.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {no, aa});
            // Every placeholder row goes with the confirmation.
            c.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ? and fac_lg = '000'"), {no, aa});
        });
    }
    return refusals;
}

// Fills cdefrs with the lines to order and returns how many were written. Both work tables are
// emptied in the same transaction, so an earlier proposal is not mixed with this one, even when no
// line is given.
int propose_orders(const db::Database& products, const db::Database& work, const std::vector<ProposalLine>& lines,
                   bool proposeCovered) {
    int written = 0;
    db::in_transaction(work, [&] {
        work.execute(QStringLiteral("delete from cumul"));
        work.execute(QStringLiteral("delete from cdefrs"));
        for (const ProposalLine& l : lines) {
            const int stock = products
                                  .scalar(QStringLiteral("select count(*) from strproduit where tes_vte = 'N' and "
                                                         "ref_art = ? and num_dep = '001'"),
                                          {l.ref})
                                  .toInt();
            // The stock counted is the free units of depot "001". With 3 in stock a line of 3 is
            // skipped, while a line of 4 is proposed for its whole quantity, not for the 1
            // missing. proposeCovered keeps the covered lines too.
            if (stock >= l.qte && !proposeCovered) continue;
            work.execute(QStringLiteral("insert into cdefrs (frs_confirm, frs_ref, frs_qte, frs_fourn) values (?, ?, ?, ?)"),
                         {l.no, l.ref, l.qte, l.fou});
            ++written;
        }
    });
    return written;
}

// Returns the expiry as "MM/yyyy", or an empty text when it is refused. "3/2026" becomes
// "03/2026"; "13/2026" and "03/26" are refused, as is a month that month_out_of_reach() rejects.
// The stock entry writes this form into the units.
QString checked_expiry(const QString& text) {
    QString t = text.trimmed();
    if (t.length() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)/\\d{4}$"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return {};
    const int month = m.captured(1).toInt();
    if (month < 1 || month > 12 || ui::month_out_of_reach(t)) return {};
    return t;
}

// Creates the units of a stock entry typed in the confirmation window, by filling an ordinary
// product entry from the article's record. A refusal comes back in r.message with r.ok not set,
// and the numbers of the units created are in r.numbers.
products::EntryResult entree_stock_auto(const db::Database& mondrel, const products::EntryContext& context,
                                        const PlacedStock& stock) {
    db::Recordset art = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by rowid"),
                                              {stock.reference});
    if (art.eof()) {
        products::EntryResult r;
        r.message = QStringLiteral("Cet article n'existe pas");
        return r;
    }
    products::StockEntry e = products::entry_for_article(art);
    const QString expiry = checked_expiry(stock.expiry);
    // The units are placed on the confirmation as soon as they are created: their expiry is
    // their sterilisation and expiry month, and the line save finds them by it.
    e.sterile = QStringLiteral("O");
    // "03/2026" gives "01/03/2026": the first day of the month stands for a day that the user does
    // not type.
    e.sterilNumber = QStringLiteral("01/") + expiry;
    e.sterilMonth = expiry;
    e.expiryMonth = expiry;
    e.salePrice = art.number("art_ttc");
    e.depot = stock.depot;
    e.quantity = stock.quantity;
    e.supplier = art.text("art_fou");
    // The text by which release_line() and remove_created_units() recognise units created for this
    // confirmation. Changing it would make them treat such units as ordinary stock.
    e.deliveryNote = QStringLiteral("CDP ") + stock.number;
    e.deliveryDate = stock.date;
    e.plannedDate = stock.date;
    e.orderDate = stock.date;
    e.order = stock.order;
    e.purchasePrice = stock.purchasePrice;
    e.lot = stock.lot.trimmed();
    art.close();
    if (expiry.isEmpty()) {
        products::EntryResult r;
        r.message = QStringLiteral("date péremption incorrecte");
        return r;
    }
    products::EntryContext c = context;
    // The confirmation's entry writes the units alone, in euros, without the follow-ups of a
    // supplier delivery that some companies have (lot steps, catalogue price).
    c.currency = QStringLiteral("EUR");
    c.companyName.clear();
    products::EntryResult r = products::entree_stock(mondrel, c, e);
    // The units are corrected in the database that entree_stock() says it wrote, which may be a
    // zone's and not the one passed in. An empty list of numbers is left out, as it would give an
    // empty "in ()".
    if (r.ok && !r.numbers.isEmpty()) {
        db::Database target = db::Database::open(r.databasePath);
        QStringList marks(r.numbers.size(), QStringLiteral("?"));
        QVariantList params;
        for (const QString& n : r.numbers) params << n;
        target.execute(QStringLiteral("update strproduit set dat_vte = '__/__/____' where pro_ann = '20' and imm_art in (%1)")
                           .arg(marks.join(QStringLiteral(", "))),
                       params);
    }
    return r;
}

QString CrossZoneCopy::missingNote() const {
    return kv::data::missing_zone_files_note(missing, QStringLiteral("cdekstr_%1.mdb"));
}

// Gathers the confirmations of all zones into one list. It stops at the first zone that cannot be
// read, names it in failedZone, and still puts in place what was gathered before it; zones outside
// the fixed list that have no file are reported in missing and do not stop it.
CrossZoneCopy rebuild_cross_zone_list(const db::Database& list, const QString& dataFolder) {
    CrossZoneCopy result;
    // Every desk of the installation rebuilds this one list: the new list is gathered apart, in
    // a table of this connection alone, and takes the old one's place in one short transaction,
    // so that a desk reading it meanwhile sees the whole old list or the whole new one.
    list.execute(QStringLiteral("drop table if exists temp.strcdee_new"));
    // "where 0" matches no row: the new table takes the columns of the list without its content.
    list.execute(QStringLiteral("create temp table strcdee_new as select * from main.strcdee where 0"));
    const auto put_in_place = [&] {
        // The new rows come after the old ones, which then go: a desk whose list still reads the
        // old rows never finds a new row under an old row's place.
        db::in_transaction(list, [&] {
            // If the old rows go up to 40, the new ones start at 41 and rows up to 40 are then
            // deleted. An empty list gives null, and there is nothing to delete.
            const QVariant last = list.scalar(QStringLiteral("select max(rowid) from main.strcdee"));
            list.execute(QStringLiteral("insert into main.strcdee select * from temp.strcdee_new order by rowid"));
            if (!last.isNull())
                list.execute(QStringLiteral("delete from main.strcdee where rowid <= ?"), {last.toLongLong()});
        });
        list.execute(QStringLiteral("drop table if exists temp.strcdee_new"));
    };
    const QDir folder(dataFolder);
    auto confirmations_of = [&](const QString& zone) {
        return folder.absoluteFilePath(zone == kv::data::kNoZone ? QStringLiteral("cdekstr.mdb")
                                                                 : QStringLiteral("cdekstr_%1.mdb").arg(zone));
    };
    // The fixed list, then every other zone of list "Z" whose confirmations exist; such a zone
    // without them is passed over and named.
    QStringList zones = pose_list_zones();
    {
        const db::Database mondrel = db::Database::open(folder.absoluteFilePath(QStringLiteral("mondrel.mdb")),
                                                        db::OpenMode::ReadOnly);
        for (const QString& zone : kv::data::zone_codes(mondrel)) {
            // kNoZone is passed over here because it is added last, and a zone of the fixed list
            // because its confirmations would be copied twice.
            if (zone == kv::data::kNoZone || zones.contains(zone) || !kv::data::zone_usable(mondrel, zone)) continue;
            if (QFileInfo::exists(confirmations_of(zone))) zones << zone;
            else result.missing << zone;
        }
    }
    // The confirmations of the clinics without a zone, kept in the main files, come with them.
    zones << kv::data::kNoZone;
    for (const QString& zone : zones) {
        const QString path = confirmations_of(zone);
        try {
            db::Database z = db::Database::open(path, db::OpenMode::ReadOnly);
            // The zone's file is open for reading alone, so the field cannot be added here as
            // ensure_invoice_number_field() does. Its absence is thrown to take the same way out
            // as a file that cannot be opened.
            if (!z.tableDef(QStringLiteral("strcdee")).hasField(QStringLiteral("numero_fac")))
                throw db::DbError(db::err::ItemNotFound,
                                  QStringLiteral("Le champ numero_fac est absent de la base %1").arg(QFileInfo(path).fileName()));
            db::Recordset rs = z.openRecordset(QStringLiteral(
                "select fac_aa, fac_no, fac_clt, fac_nom, fac_pat, fac_dat, fac_dos, fac_int, fac_nclt, fac_cpt, "
                "numero_fac from strcdee order by fac_aa, fac_no, rowid"));
            // One transaction for each zone: if reading fails halfway, none of that zone's rows
            // stay in the new list.
            db::in_transaction(list, [&] {
                for (; !rs.eof(); rs.moveNext()) {
                    const QString dat = rs.text("fac_dat");
                    // In the list, fac_lg holds the zone's code and fac_liv the sorting key of the
                    // date: "05/03/2024" is stored as "20240305". An empty or null invoice number
                    // becomes "000000", so the column has one form for all zones.
                    const QVariant invoice = rs.value("numero_fac");
                    list.execute(QStringLiteral("insert into temp.strcdee_new (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_pat, "
                                                "fac_dat, fac_dos, fac_int, fac_liv, fac_nclt, fac_cpt, numero_fac) "
                                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {rs.value("fac_aa"), rs.value("fac_no"), zone, rs.value("fac_clt"), rs.value("fac_nom"),
                                  rs.value("fac_pat"), rs.value("fac_dat"), rs.value("fac_dos"), rs.value("fac_int"),
                                  dat.right(4) + dat.mid(3, 2) + dat.left(2), rs.value("fac_nclt"), rs.value("fac_cpt"),
                                  invoice.toString().isEmpty() ? QStringLiteral("000000") : invoice.toString()});
                    ++result.copied;
                }
            });
        } catch (const db::DbError& e) {
            // The rows copied from the zones before it make the list.
            result.failedZone = zone;
            result.errorNumber = e.number();
            result.error = e.text();
            put_in_place();
            return result;
        }
    }
    put_in_place();
    return result;
}

// The positions matter: cross_zone_sort_field() turns a column number into a field by its place
// here, and counts on fac_dat being at 2 and fac_liv at 11.
const QStringList& cross_zone_columns() {
    static const QStringList fields = {"fac_aa",  "fac_no",  "fac_dat", "fac_lg",  "fac_clt",    "fac_nom",
                                       "fac_pat", "fac_dos", "fac_int", "fac_cpt", "numero_fac", "fac_liv"};
    return fields;
}

// Column 5 gives fac_nom; column 2 gives fac_liv, because "05/03/2024" sorted as text would go by
// day. A column outside the list gives an empty text, which the caller must test before building
// an "order by".
QString cross_zone_sort_field(int column) {
    if (column == 2) column = 11;  // the date sorts by its "yyyymmdd" key
    if (column < 0 || column >= cross_zone_columns().size()) return {};
    return cross_zone_columns().at(column);
}

}  // namespace kv::confirmations
