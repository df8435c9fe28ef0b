#include "data/numbering.h"
#include "data/coded_lists.h"

#include "data/zone_bands.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace kv::data {

namespace {

QString numbering_quoted(const QString& s) { return QStringLiteral("« %1 »").arg(s); }

// The value of a counter: its digits, blanks around them ignored; anything else counts as 0.
qint64 numbering_value(const QString& stored) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    const QString t = stored.trimmed();
    if (!digits.match(t).hasMatch()) return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

QString numbering_kind_checked(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    if (!numbered_kinds().contains(k))
        throw NumberingError(NumberingError::Reason::InvalidKind, db::err::InvalidArgument,
                             QStringLiteral("Le type de document %1 n'a pas de numérotation : aucun numéro n'a été "
                                            "pris.")
                                 .arg(numbering_quoted(kind)));
    return k;
}

// A zone code names a file only when it is one to three letters or digits.
QString numbering_zone_checked(const QString& zone) {
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{1,3}$"));
    const QString z = zone.trimmed().toUpper();
    if (!form.match(z).hasMatch())
        throw NumberingError(NumberingError::Reason::InvalidZone, db::err::InvalidArgument,
                             QStringLiteral("Le code de zone %1 n'est pas valable (une à trois lettres ou chiffres) : "
                                            "aucun numéro n'a été pris.")
                                 .arg(numbering_quoted(zone)));
    return z;
}

// ... and a code of the zone list of the company.
void numbering_zone_listed(const QString& dataFolder, const QString& zone) {
    db::Database master = db::Database::open(QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")),
                                             db::OpenMode::ReadOnly);
    const bool found = list_holds(master, QStringLiteral("Z"), zone);
    master.close();
    if (!found)
        throw NumberingError(NumberingError::Reason::InvalidZone, db::err::InvalidArgument,
                             QStringLiteral("La zone %1 n'est pas dans la liste des zones commerciales : aucun "
                                            "numéro n'a été pris.")
                                 .arg(numbering_quoted(zone)));
}

// A zone counter gives only numbers of the zone's band of the kind.
void numbering_in_band(const QString& kind, const QString& zone, const QString& taken,
                       const std::optional<NumberBand>& band) {
    // Reservations are numbered on eight digits and their bands are eight-digit texts.
    const QString number =
        kind == QLatin1String("RES") ? taken.rightJustified(8, QLatin1Char('0')) : taken;
    if (!band || band->contains(number)) return;
    const QString range = band->below.isEmpty()
                              ? QStringLiteral("au-dessus de %1").arg(band->above)
                              : QStringLiteral("entre %1 et %2, bornes exclues").arg(band->above, band->below);
    throw NumberingError(NumberingError::Reason::OutOfBand, db::err::InvalidArgument,
                         QStringLiteral("Le numéro %1 sortirait de la tranche de numéros de la zone %2 (%3) : aucun "
                                        "numéro n'a été pris. Faites revoir le compteur de la zone par "
                                        "l'administrateur.")
                             .arg(number, numbering_quoted(zone.trimmed().toUpper()), range));
}

// The codes of the zone list that can name a file, in list order.
QStringList numbering_listed_zones(const QString& dataFolder) {
    QStringList zones;
    const QString masterPath = QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    if (!QFileInfo::exists(masterPath)) return zones;
    db::Database master = db::Database::open(masterPath, db::OpenMode::ReadOnly);
    if (master.hasTable(QStringLiteral("strparam"))) {
        static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{1,3}$"));
        for (db::Recordset z = master.openRecordset(
                 QStringLiteral("select num_par from strparam where cod_par = 'Z' order by rowid"));
             !z.eof(); z.moveNext()) {
            const QString code = z.text(QStringLiteral("num_par")).trimmed().toUpper();
            if (form.match(code).hasMatch() && !zones.contains(code)) zones << code;
        }
    }
    master.close();
    return zones;
}

}  // namespace

NumberingError::NumberingError(Reason reason, int number, const QString& text)
    : db::DbError(number, text), reason_(reason) {}

const QStringList& numbered_kinds() {
    static const QStringList kinds = {"BTR", "CDE", "CDP", "DEV", "FAC", "FRS", "LIV", "RES"};
    return kinds;
}

QString numbering_zone(const QString& droitZone, const QString& zoneCode) {
    if (droitZone == QLatin1String("N")) return QString();
    if (zoneCode.trimmed().isEmpty())
        throw NumberingError(NumberingError::Reason::InvalidZone, db::err::InvalidArgument,
                             QStringLiteral("Vous travaillez par zone commerciale mais votre code utilisateur ne "
                                            "désigne aucune zone : aucun numéro n'a été pris."));
    return zoneCode;
}

QString missing_counter_text(const QString& kind, const QString& year) {
    return QStringLiteral("la numérotation de ces documents : '") + kind + QStringLiteral("' pour l'année '") + year +
           QStringLiteral("' n'est pas paramétrée");
}

QString numbering_file(const QString& kind, const QString& zone) {
    const QString k = numbering_kind_checked(kind).toLower();
    if (zone.isEmpty()) return QStringLiteral("numerotation_%1.mdb").arg(k);
    return QStringLiteral("numerotation_%1_%2.mdb").arg(k, numbering_zone_checked(zone));
}

namespace {

// The checks made before a counter is opened; returns the counter file's path.
struct CounterFile {
    QString kind;
    QString file;
    QString path;
};

CounterFile numbering_counter_file(const NumberRequest& request) {
    CounterFile c;
    c.kind = numbering_kind_checked(request.kind);
    c.file = numbering_file(c.kind, request.zone);
    if (!request.zone.isEmpty()) numbering_zone_listed(request.dataFolder, numbering_zone_checked(request.zone));
    c.path = QDir(request.dataFolder).filePath(c.file);
    if (!QFileInfo::exists(c.path))
        throw NumberingError(NumberingError::Reason::MissingFile, db::err::FileNotFound,
                             QStringLiteral("La base de numérotation %1 est introuvable dans le dossier des données : "
                                            "aucun numéro n'a été pris.")
                                 .arg(numbering_quoted(c.file)));
    return c;
}

// The rowid of the counter row of the request (invalid when there is none).
QVariant numbering_row(const db::Database& d, const QString& table, const QString& kind, const NumberRequest& request) {
    if (request.yearless)
        return d.scalar(QStringLiteral("select rowid from %1 where doc_typ = ? order by rowid limit 1").arg(table), {kind});
    return d.scalar(QStringLiteral("select rowid from %1 where doc_typ = ? and doc_aa = ? order by rowid limit 1").arg(table),
                    {kind, request.year});
}

// The band a request's numbers must stay in: the caller's own, or the zone's band of the kind.
std::optional<NumberBand> numbering_band(const QString& kind, const NumberRequest& request) {
    if (request.ownBand) return request.band;
    if (!request.zone.isEmpty()) return kind_zone_band(kind, request.zone);
    return std::nullopt;
}

// The highest number the rows of a kind have given, every year together (rows whose year is
// not four digits are left aside); in a zone file, only the numbers inside the zone's band
// count, so that a row set out of the band does not carry the zone's numbers outside it.
qint64 numbering_highest(const db::Database& d, const QString& table, const QString& kind,
                         const std::optional<NumberBand>& band) {
    const qint64 ceiling = band && !band->below.isEmpty() ? numbering_value(band->below) : 0;
    qint64 highest = 0;
    // Read once forward: a counter is taken at every document, and a recordset's pages are
    // built for browsing, not for a scan of a few rows.
    d.forEachRow(QStringLiteral("select doc_num from %1 where doc_typ = ? and doc_aa glob "
                                "'[0-9][0-9][0-9][0-9]'")
                     .arg(table),
                 {kind}, [&](const QStringList&, const QVariantList& values) {
                     const qint64 v = numbering_value(values.value(0).toString());
                     if (ceiling > 0 && v >= ceiling) return;
                     highest = std::max(highest, v);
                 });
    return highest;
}

// Reads the counter row, adds one and writes it back, in the transaction the caller holds on
// the counter (`table` is "strnumero" or "<schema>.strnumero", a name of this file's making).
QString numbering_next(const db::Database& d, const QString& table, const QString& kind,
                       const NumberRequest& request) {
    const QVariant row = numbering_row(d, table, kind, request);
    if (!row.isValid())
        throw NumberingError(NumberingError::Reason::MissingCounter, db::err::Generic,
                             request.missingCounterText.isEmpty() ? missing_counter_text(kind, request.year)
                                                                  : request.missingCounterText);
    const QVariant stored = d.scalar(QStringLiteral("select doc_num from %1 where rowid = ?").arg(table), {row});
    const std::optional<NumberBand> band = numbering_band(kind, request);
    // A number names one document whatever its year: the next one follows the highest number
    // any year's row of the kind has given in this file and band, so that neither the first
    // document of a new year nor a December one typed after January's first meets a number
    // already in use.
    qint64 last = numbering_value(stored.toString());
    if (!request.yearless) last = std::max(last, numbering_highest(d, table, kind, band));
    const qint64 next = last + 1;
    const QString number = QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0'));
    if (request.ownBand || !request.zone.isEmpty()) numbering_in_band(kind, request.zone, number, band);
    d.execute(QStringLiteral("update %1 set doc_num = ? where rowid = ?").arg(table), {number, row});
    return number;
}

// A failure of the engine while counting, told as the numbering's own.
[[noreturn]] void numbering_failed(const db::DbError& e, const QString& file) {
    if (e.number() == db::err::FileInUse || e.number() == db::err::Locked)
        throw NumberingError(NumberingError::Reason::InUse, e.number(),
                             QStringLiteral("La base de numérotation %1 est utilisée par un autre poste : aucun "
                                            "numéro n'a été pris. Veuillez réessayer dans un instant.")
                                 .arg(numbering_quoted(file)));
    throw NumberingError(NumberingError::Reason::Failed, e.number(),
                         QStringLiteral("Numérotation impossible dans %1 : aucun numéro n'a été pris. ")
                                 .arg(numbering_quoted(file)) +
                             e.text());
}

}  // namespace

QString take_number(const NumberRequest& request) {
    const CounterFile c = numbering_counter_file(request);
    try {
        // Held from here to close(), which commits; leaving by an exception rolls back and
        // releases the file all the same.
        db::Database counter = db::Database::open(c.path, db::OpenMode::Exclusive);
        const QString number = numbering_next(counter, QStringLiteral("strnumero"), c.kind, request);
        counter.close();
        return number;
    } catch (const NumberingError&) {
        throw;
    } catch (const db::DbError& e) {
        numbering_failed(e, c.file);
    }
}

AttachedCounter::AttachedCounter(const db::Database& writer, const NumberRequest& request)
    : writer_(writer), request_(request) {
    const CounterFile c = numbering_counter_file(request);
    kind_ = c.kind;
    file_ = c.file;
    // One name per counter file, so that a writer may hold two counters.
    schema_ = QStringLiteral("kv_num_") + QFileInfo(c.file).completeBaseName().mid(13).toLower();
    try {
        attached_ = std::make_unique<db::Attached>(writer_, c.path, schema_);
    } catch (const db::DbError& e) {
        numbering_failed(e, file_);
    }
}

AttachedCounter::~AttachedCounter() = default;

QString AttachedCounter::take() const {
    try {
        return numbering_next(writer_, schema_ + QStringLiteral(".strnumero"), kind_, request_);
    } catch (const NumberingError&) {
        throw;
    } catch (const db::DbError& e) {
        numbering_failed(e, file_);
    }
}

bool AttachedCounter::give_back(const QString& number) const {
    try {
        const QString table = schema_ + QStringLiteral(".strnumero");
        const QVariant row = numbering_row(writer_, table, kind_, request_);
        if (!row.isValid()) return false;
        const qint64 held =
            numbering_value(writer_.scalar(QStringLiteral("select doc_num from %1 where rowid = ?").arg(table), {row})
                                .toString());
        const qint64 given = numbering_value(number);
        if (given <= 0 || held != given) return false;
        // Given back only while it is the last number of the kind: another year's row may have
        // given a later one since, which the next number must still follow.
        if (!request_.yearless) {
            if (numbering_highest(writer_, table, kind_, numbering_band(kind_, request_)) > given) return false;
        }
        writer_.execute(QStringLiteral("update %1 set doc_num = ? where rowid = ?").arg(table),
                        {QStringLiteral("%1").arg(given - 1, 6, 10, QLatin1Char('0')), row});
        return true;
    } catch (const NumberingError&) {
        throw;
    } catch (const db::DbError& e) {
        numbering_failed(e, file_);
    }
}

bool add_counter_row(const QString& path, const QString& kind, const QString& year, const QString& start) {
    const QString k = numbering_kind_checked(kind);
    db::Database counter = db::Database::open(path, db::OpenMode::Exclusive);
    const bool present =
        counter.scalar(QStringLiteral("select count(*) from strnumero where doc_typ = ? and doc_aa = ?"), {k, year})
            .toInt() > 0;
    if (!present)
        counter.execute(QStringLiteral("insert into strnumero (doc_typ, doc_aa, doc_num) values (?, ?, ?)"),
                        {k, year, start});
    counter.close();
    return !present;
}

int add_year_counter_rows(const QString& dataFolder, const QDate& today) {
    const QStringList years = {QString::number(today.year()), QString::number(today.year() + 1)};
    const QDir folder(dataFolder);
    // The zones of the list whose code can name a file.
    const QStringList zones = numbering_listed_zones(dataFolder);
    int added = 0;
    for (const QString& kind : numbered_kinds()) {
        QStringList files = {QString()};
        files += zones;
        for (const QString& zone : files) {
            const QString path = folder.filePath(numbering_file(kind, zone));
            if (!QFileInfo::exists(path)) continue;
            QString start = QStringLiteral("000000");
            if (!zone.isEmpty())
                if (const auto band = kind_zone_band(kind, zone)) start = band->above;
            // Read first: a file that has its rows is not locked for other workstations.
            QStringList missing;
            {
                db::Database counter = db::Database::open(path, db::OpenMode::ReadOnly);
                for (const QString& year : years)
                    if (counter
                            .scalar(QStringLiteral("select count(*) from strnumero where doc_typ = ? and doc_aa = ?"),
                                    {kind, year})
                            .toInt() == 0)
                        missing << year;
                counter.close();
            }
            for (const QString& year : missing)
                if (add_counter_row(path, kind, year, start)) ++added;
        }
    }
    return added;
}

namespace {

// Where the documents of a kind are kept once numbered: each file with its table and the field of
// their number (the current file, then its archive). A zone's confirmations have a file of their
// own; every other kind shares the company's files whatever the zone.
struct HeldNumbers {
    QString file, table, field;
};

std::vector<HeldNumbers> numbering_document_files(const QString& kind, const QString& zone) {
    const auto headers = [](std::initializer_list<const char*> files) {
        std::vector<HeldNumbers> out;
        for (const char* f : files)
            out.push_back({QString::fromLatin1(f), QStringLiteral("strface"), QStringLiteral("fac_no")});
        return out;
    };
    if (kind == QLatin1String("BTR")) return headers({"bontrs.mdb", "histobtr.mdb"});
    if (kind == QLatin1String("CDE")) return headers({"commande.mdb"});
    if (kind == QLatin1String("DEV")) return headers({"devis.mdb"});
    if (kind == QLatin1String("FAC")) return headers({"vente.mdb", "historic.mdb", "histofac.mdb"});
    if (kind == QLatin1String("LIV")) return headers({"bonliv.mdb", "histoliv.mdb"});
    if (kind == QLatin1String("CDP"))
        return {{QStringLiteral("cdekstr_%1.mdb").arg(zone), QStringLiteral("strcdee"), QStringLiteral("fac_no")}};
    if (kind == QLatin1String("FRS")) return {{QStringLiteral("cdefou.mdb"), QStringLiteral("strcdee"), QStringLiteral("fac_no")}};
    if (kind == QLatin1String("RES"))
        return {{QStringLiteral("reservation.mdb"), QStringLiteral("strresa"), QStringLiteral("resa_no")}};
    return {};
}

// The highest number of a kind that the company's documents and counters already hold, among
// the numbers no zone of the list keeps to its band: where a zone without a band of its own
// numbers, since its documents share the company's files.
qint64 numbering_highest_held(const QString& dataFolder, const QString& kind, const QString& zone) {
    std::vector<NumberBand> bands;
    for (const QString& z : numbering_listed_zones(dataFolder))
        if (const auto band = kind_zone_band(kind, z)) bands.push_back(*band);
    const int width = kind == QLatin1String("RES") ? 8 : 6;
    qint64 highest = 0;
    const auto read = [&](const QString& file, const QString& table, const QString& sql, const QVariantList& params) {
        const QString path = QDir(dataFolder).filePath(file);
        if (!QFileInfo::exists(path)) return;
        db::Database d = db::Database::open(path, db::OpenMode::ReadOnly);
        if (d.hasTable(table))
            d.forEachRow(sql, params, [&](const QStringList&, const QVariantList& values) {
                const QString number = values.value(0).toString().trimmed();
                const qint64 v = numbering_value(number);
                if (v <= 0) return;
                const QString shown = number.rightJustified(width, QLatin1Char('0'));
                for (const NumberBand& b : bands)
                    if (b.contains(shown)) return;
                highest = std::max(highest, v);
            });
        d.close();
    };
    for (const HeldNumbers& h : numbering_document_files(kind, zone))
        read(h.file, h.table, QStringLiteral("select distinct %1 from %2").arg(h.field, h.table), {});
    // The numbers the company's counter gave for documents of the same files (its confirmations
    // lie in a file of their own).
    if (kind != QLatin1String("CDP"))
        read(numbering_file(kind), QStringLiteral("strnumero"),
             QStringLiteral("select doc_num from strnumero where doc_typ = ?"), {kind});
    return highest;
}

}  // namespace

QString zone_counter_start(const QString& dataFolder, const QString& kind, const QString& zone) {
    const QString k = numbering_kind_checked(kind);
    if (const auto band = kind_zone_band(k, zone)) return band->above;
    return QStringLiteral("%1").arg(numbering_highest_held(dataFolder, k, zone.trimmed().toUpper()), 6, 10,
                                    QLatin1Char('0'));
}

int start_zone_counters(const QString& path, const QString& kind, const QString& zone, const QDate& today) {
    const QString k = numbering_kind_checked(kind);
    const QString start = zone_counter_start(QFileInfo(path).absolutePath(), k, zone);
    db::Database counter = db::Database::open(path, db::OpenMode::Exclusive);
    int changed = 0;
    if (numbering_value(start) > 0)
        for (db::Recordset r = counter.openRecordset(
                 QStringLiteral("select rowid, doc_num from strnumero where doc_typ = ? order by rowid"), {k});
             !r.eof(); r.moveNext())
            if (numbering_value(r.text(QStringLiteral("doc_num"))) < numbering_value(start))
                changed += counter.execute(QStringLiteral("update strnumero set doc_num = ? where rowid = ?"),
                                           {start, r.value(QStringLiteral("rowid"))});
    for (const int year : {today.year(), today.year() + 1})
        if (counter
                .scalar(QStringLiteral("select count(*) from strnumero where doc_typ = ? and doc_aa = ?"),
                        {k, QString::number(year)})
                .toInt() == 0)
            changed += counter.execute(
                QStringLiteral("insert into strnumero (doc_typ, doc_aa, doc_num) values (?, ?, ?)"),
                {k, QString::number(year), start});
    counter.close();
    return changed;
}

void fill_demo_numbering(const QString& dataFolder) {
    // The demo's two zones number their client documents, confirmations and supplier orders
    // inside their bands, so a zone user's documents stay apart from the company's and show in
    // his list.
    for (const char* zone : {"KOD", "PEV"})
        for (const QString& kind : numbered_kinds()) {
            const QString path = QDir(dataFolder).filePath(numbering_file(kind, QLatin1String(zone)));
            if (QFileInfo::exists(path)) start_zone_counters(path, kind, QLatin1String(zone));
        }
}

}  // namespace kv::data
