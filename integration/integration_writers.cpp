/*
 * Builds the rows an integration writes, inserts them and counts them per table. A row is an
 * ordered list of field and value, started by one of the default builders, completed through set
 * and handed to insert_row or a RowInserter. The inserts made here report to WriteCount::add,
 * which credits the innermost WriteCount alive, reached through g_count; with none alive, rows are
 * written without being counted. No transaction is opened here: the caller has to hold one if the
 * rows are to stand or fall together.
 */
#include "integration/integration_writers.h"

#include <QFileInfo>
#include <cmath>
#include <QRegularExpression>
#include <QStringList>

namespace kv::integration {

// Replaces the value of a field already in the row, in its place, and appends the field otherwise.
// Keeping the place matters to RowInserter, which reuses its statement while the names come in the
// same order.
void set(Row& row, const QString& field, const QVariant& value) {
    // Rows of fifty fields are filled field by field for every unit a takeover makes: a name
    // of another length or another last letter is passed over before it is compared whole.
    const qsizetype n = field.size();
    const QChar last = n > 0 ? field.at(n - 1) : QChar();
    for (auto& p : row) {
        if (p.first.size() != n || (n > 0 && p.first.at(n - 1) != last)) continue;
        if (p.first == field) {
            p.second = value;
            return;
        }
    }
    row.append({field, value});
}

// A field the row does not hold gives an invalid QVariant.
QVariant get(const Row& row, const QString& field) {
    for (const auto& p : row)
        if (p.first == field) return p.second;
    return {};
}

namespace {
// The innermost counter alive, or null. It is a plain pointer without a lock, so counting belongs
// to one thread.
WriteCount* g_count = nullptr;
}  // namespace

// Counters nest as a chain: the new one takes over and its destructor puts the former back, so
// they must end in reverse order of creation, as local variables do. Rows counted by an inner one
// are not added to the outer one.
WriteCount::WriteCount() : previous_(g_count) { g_count = this; }
WriteCount::~WriteCount() { g_count = previous_; }

void WriteCount::add(const db::Database& db, const QString& table, int rows) {
    // Statements that touched no row leave no entry, so the tables listed are ones where something
    // was written.
    if (!g_count || rows <= 0) return;
    // The name of the table last counted is kept: a run counts its rows one at a time.
    if (g_count->lastTable_ == table && g_count->lastPath_ == db.path() && g_count->last_ >= 0) {
        g_count->tables_[g_count->last_].second += rows;
        return;
    }
    // The schema prefix is cut off: "cible.strarticle" in mondrel.mdb is counted as "strarticle
    // (mondrel.mdb)". Only the file name is kept, so files of the same name in two folders share
    // an entry.
    const QString name = QStringLiteral("%1 (%2)").arg(table.section(QLatin1Char('.'), -1), QFileInfo(db.path()).fileName());
    g_count->lastTable_ = table;
    g_count->lastPath_ = db.path();
    for (qsizetype i = 0; i < g_count->tables_.size(); ++i)
        if (g_count->tables_.at(i).first == name) {
            g_count->last_ = i;
            g_count->tables_[i].second += rows;
            return;
        }
    // The size before the append is the index of the entry about to be added.
    g_count->last_ = g_count->tables_.size();
    g_count->tables_.append({name, rows});
}

// Shifts rows already counted from this file's entry to the same table's entry under `toFile`.
// With 8 rows counted and 3 moved, the entries read 5 and 3.
void WriteCount::moved(const db::Database& db, const QString& table, const QString& toFile, int rows) {
    if (!g_count || rows <= 0) return;
    const QString bare = table.section(QLatin1Char('.'), -1);
    const QString from = QStringLiteral("%1 (%2)").arg(bare, QFileInfo(db.path()).fileName());
    const QString to = QStringLiteral("%1 (%2)").arg(bare, toFile);
    auto& tables = g_count->tables_;
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (tables.at(i).first == from) {
            tables[i].second -= rows;
            // An entry brought down to nothing disappears from the list. The removal shifts the
            // indexes after it, so the loop must stop here.
            if (tables.at(i).second <= 0) tables.removeAt(i);
            break;
        }
    // The entry counted last may have moved: the next count looks its table up again.
    g_count->lastTable_.clear();
    g_count->lastPath_.clear();
    g_count->last_ = -1;
    for (auto& [name, count] : tables)
        if (name == to) {
            count += rows;
            return;
        }
    // Reached when the target file had no entry yet; the rows are added even if no source entry
    // was found.
    tables.append({to, rows});
}

int execute_counted(const db::Database& db, const QString& table, const QString& sql, const QVariantList& params) {
    const int n = db.execute(sql, params);
    WriteCount::add(db, table, n);
    return n;
}

// The inserter lives for this one row, so its statement is prepared anew at each call; a loop over
// many rows gains from keeping a RowInserter.
void insert_row(const db::Database& db, const QString& table, const Row& row) { RowInserter(db, table).add(row); }

namespace {
// A value of the program's own as SQL text: a text quoted, a finite number as SQLite reads it
// back (a real keeps its point, so that a text column stores it as a bound real would be).
// Empty for anything else, which stays bound.
QString sql_literal(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString t = v.toString();
        // A zero character would cut the SQL text short, so such a text stays bound.
        if (t.contains(QChar(0))) return {};
        // Quotes inside are doubled: l'os becomes 'l''os'. An empty text gives a pair of quotes,
        // which is not the empty result that means "stays bound".
        return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return {};
        // Seventeen significant digits bring back exactly the same double.
        QString n = QString::number(d, 'g', 17);
        // 20.0 is printed as "20" and becomes "20.0"; "1e+20" already reads as a real and is left.
        if (!n.contains(QLatin1Char('.')) && !n.contains(QLatin1Char('e'))) n += QStringLiteral(".0");
        return n;
    }
    default:
        return {};
    }
}
}  // namespace

RowInserter::RowInserter(const db::Database& db, const QString& table, const Row& fixed) : db_(db), table_(table) {
    for (const auto& [field, value] : fixed) {
        const QString text = sql_literal(value);
        // A value without a literal form is not recorded as fixed, and add then binds it like an
        // ordinary one.
        if (!text.isEmpty()) fixed_.insert(field, {value, text});
    }
}

void RowInserter::add(const Row& row) {
    // A run writes thousands of rows of one shape: the fields of the row before, with their
    // fixed values found once, serve again while the names come in the same order.
    bool sameNames = row.size() == shape_.size();
    for (qsizetype i = 0; sameNames && i < row.size(); ++i) sameNames = row.at(i).first == shape_.at(i).name;
    if (!sameNames) {
        shape_.clear();
        shape_.reserve(row.size());
        for (const auto& [field, value] : row) {
            const auto f = fixed_.constFind(field);
            // The shape keeps a pointer into fixed_, or null for a field without a fixed value, so
            // fixed_ must not change once rows are being added.
            shape_.push_back({field, f == fixed_.constEnd() ? nullptr : &f.value()});
        }
    }
    QVariantList values;
    values.reserve(row.size());
    // One mark per field: '=' when the value stands in the SQL text, ',' when it is bound.
    QByteArray literal(row.size(), '\0');
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QVariant& value = row.at(i).second;
        const Fixed* f = shape_.at(i).fixed;
        // The type is compared as well, because QVariant finds the integer 0 equal to the real 0.0
        // while their SQL texts differ. A row whose value departs from the fixed one simply has it
        // bound.
        const bool isFixed = f && f->value.typeId() == value.typeId() && f->value == value;
        literal[i] = isFixed ? '=' : ',';
        if (!isFixed) values << value;
    }
    // The statement of the row before serves again only if names and marks are both unchanged.
    if (!sameNames || literal != lastLiteral_ || !last_) {
        QString key;
        // The marks also separate the names in the key: art_ref bound and art_typ fixed give
        // "art_ref,art_typ=". Each combination of names and marks is thus prepared once per
        // inserter.
        for (qsizetype i = 0; i < row.size(); ++i) key += row.at(i).first + QLatin1Char(literal.at(i));
        auto it = statements_.find(key);
        if (it == statements_.end()) {
            QStringList names, marks;
            for (qsizetype i = 0; i < row.size(); ++i) {
                names << row.at(i).first;
                marks << (literal.at(i) == '=' ? shape_.at(i).fixed->sql : QStringLiteral("?"));
            }
            it = statements_.insert(key, db_.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                                         .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))));
        }
        // An insertion may move the entries of the hash, so the pointer is taken again after each
        // lookup.
        last_ = &it.value();
        lastLiteral_ = literal;
    }
    // `values` holds the bound fields only, in row order, which is the order of the question
    // marks.
    last_->execute(values);
    WriteCount::add(db_, table_, 1);
}

int CountedWrite::execute(const QVariantList& values) const {
    // The count is what the statement reports, so an update that matched nothing adds nothing.
    const int n = statement_.execute(values);
    WriteCount::add(db_, table_, n);
    return n;
}

// Indexes a query by its first column, folded with db::nocase_key; lookups have to fold their key
// the same way. Where several rows share a key the first one read stays, so the order of the query
// decides.
QHash<QString, QVariantList> first_rows(const db::Database& db, const QString& sql, const QVariantList& params) {
    QHash<QString, QVariantList> out;
    db.forEachRow(sql, params, [&](const QStringList&, const QVariantList& v) {
        const QString key = db::nocase_key(v.value(0).toString());
        // The key column is cut off: index 0 of the stored list is the second column of the query.
        if (!out.contains(key)) out.insert(key, v.mid(1));
    });
    return out;
}

// The same rule as first_rows for a query of two columns, keeping the second as text.
QHash<QString, QString> first_texts(const db::Database& db, const QString& sql) {
    QHash<QString, QString> out;
    db.forEachRow(sql, {}, [&](const QStringList&, const QVariantList& v) {
        const QString key = db::nocase_key(v.value(0).toString());
        if (!out.contains(key)) out.insert(key, v.value(1).toString());
    });
    return out;
}

Accounts takeover_accounts() {
    // The texts fill Accounts by position, so their order must follow the order of its fields.
    return {QStringLiteral("707005500"), QStringLiteral("701005030"), QStringLiteral("607005000"),
            QStringLiteral("701005030"), QStringLiteral("707005500")};
}

// The supplier's reference starts as the article's own. The two labels art_li1 and art_li2 and the
// creation stamps are not part of this row: set_designation and stamp_article add them.
Row new_article(const QString& reference, const Accounts& a) {
    const QString empty;
    Row r{{QStringLiteral("art_ref"), reference},       {QStringLiteral("art_rfou"), reference},
          {QStringLiteral("art_cpt"), a.cpt},            {QStringLiteral("art_cpte"), a.cpte},
          {QStringLiteral("art_cpta"), a.cpta},          {QStringLiteral("art_cpts"), a.cpts},
          {QStringLiteral("art_cptm"), a.cptm},          {QStringLiteral("art_typ"), QStringLiteral("N")},
          {QStringLiteral("art_hom"), QStringLiteral("O")}, {QStringLiteral("art_ste"), QStringLiteral("O")},
          {QStringLiteral("art_nho"), QStringLiteral("CE")}, {QStringLiteral("art_tar"), QStringLiteral("H")},
          {QStringLiteral("art_rem"), QStringLiteral("0")}, {QStringLiteral("art_pam"), 0.0},
          {QStringLiteral("art_dpa"), 0.0},              {QStringLiteral("art_stk"), 0.0},
          {QStringLiteral("art_min"), 0.0},              {QStringLiteral("art_cdec"), 0.0},
          {QStringLiteral("art_cdef"), 0.0},             {QStringLiteral("art_aig"), QStringLiteral("O")},
          {QStringLiteral("art_crp"), empty},            {QStringLiteral("art_ori"), empty},
          {QStringLiteral("art_gpie"), QStringLiteral("0")}, {QStringLiteral("art_pays"), empty},
          {QStringLiteral("art_memo"), empty},           {QStringLiteral("art_refeq"), empty},
          {QStringLiteral("art_typste"), QStringLiteral("0")}, {QStringLiteral("art_li3"), empty},
          {QStringLiteral("art_li1a"), empty},           {QStringLiteral("art_li2a"), empty},
          {QStringLiteral("art_li3a"), empty},           {QStringLiteral("art_fab"), QStringLiteral("000")},
          {QStringLiteral("art_datexpce"), QStringLiteral("__/__/____")}, {QStringLiteral("art_noce"), empty},
          {QStringLiteral("art_distri"), QStringLiteral("000000")}};
    return r;
}

Row new_article_defaults(const Accounts& accounts) {
    Row r = new_article(QString(), accounts);
    // The two references change from one article to the next; what remains depends on the accounts
    // alone and can serve as the fixed values of a RowInserter.
    r.removeIf([](const auto& p) { return p.first == QLatin1String("art_ref") || p.first == QLatin1String("art_rfou"); });
    return r;
}

// Sets the creation fields together with the change fields, so it suits a new row: on an existing
// article it would replace the record of who created it.
void stamp_article(Row& row, const QString& user, const QDate& today) {
    // Year first, with two digits each for month and day, so that text order is date order.
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    set(row, QStringLiteral("art_creation"), creator(user));
    set(row, QStringLiteral("art_dat_creation"), day);
    set(row, QStringLiteral("art_maj"), creator(user));
    set(row, QStringLiteral("art_dat_maj"), day);
}

// Returns an empty text when the whole designation fits, otherwise the notice to report. With 95
// characters and keep = 80, art_li1 takes the first 40, art_li2 the next 40, and the notice quotes
// the last 15. keep must not exceed 80, as the two labels hold no more.
QString set_designation(Row& row, const QString& text, int keep) {
    const QString d = text.toUpper().left(keep);
    set(row, QStringLiteral("art_li1"), d.left(40));
    // The second label goes on from the first: the blank between two words cut there would
    // otherwise open it.
    set(row, QStringLiteral("art_li2"), d.size() > 40 ? d.mid(40, 40).trimmed() : QString());
    if (text.size() <= keep) return {};
    return QStringLiteral("la désignation a %1 caractères : seuls les %2 premiers sont repris, sur les deux libellés de "
                          "l'article, « %3 » est laissé")
        .arg(text.size())
        .arg(keep)
        .arg(text.mid(keep).trimmed());
}

// Adds the family under both list letters without looking for an existing row, so the caller
// checks first. An empty family adds nothing.
void add_family_rows(const db::Database& db, const QString& family, const QString& label) {
    if (family.isEmpty()) return;
    for (const char* list : {"A", "W"}) {
        insert_row(db, QStringLiteral("strparam"),
                   {{QStringLiteral("cod_par"), QString::fromLatin1(list)},
                    {QStringLiteral("num_par"), family},
                    {QStringLiteral("lib_par"), label}});
    }
}

std::optional<QString> next_supplier_code(const db::Database& db) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    qlonglong high = 0;
    for (db::Recordset r = db.openRecordset(QStringLiteral("select fou_cod from strfournis")); !r.eof(); r.moveNext()) {
        const QString code = r.text(QStringLiteral("fou_cod")).trimmed();
        // Codes with letters or more than six digits do not count: from "000012", "X7" and "45"
        // the highest is 45 and the next code "000046". Gaps below the highest are not filled, and
        // an empty table gives "000001".
        if (digits.match(code).hasMatch()) high = std::max(high, code.toLongLong());
    }
    // One more would need a seventh digit.
    if (high >= 999999) return std::nullopt;
    return QStringLiteral("%1").arg(high + 1, 6, 10, QLatin1Char('0'));
}

QString create_supplier(const db::Database& db, const QString& name, const QString& family) {
    const std::optional<QString> code = next_supplier_code(db);
    // Thrown before anything is inserted; the caller's transaction decides what becomes of earlier
    // rows.
    if (!code)
        throw db::DbError(db::err::Generic, QStringLiteral("plus aucun code fournisseur libre (999999 atteint)"));
    const QString empty;
    Row r{{QStringLiteral("fou_cod"), *code}, {QStringLiteral("fou_nom"), name}};
    for (const char* f : {"fou_resp", "fou_l1", "fou_l2", "fou_l3", "fou_l4", "fou_l5", "fou_fax1", "fou_tel1",
                          "fou_fax2", "fou_tel2", "fou_mail", "fou_clt"})
        r.append({QString::fromLatin1(f), empty});
    r.append({QStringLiteral("fou_fam"), family});
    r.append({QStringLiteral("fou_abr"), empty});
    r.append({QStringLiteral("fou_rglt"), QStringLiteral("03")});
    r.append({QStringLiteral("fou_exp"), QStringLiteral("N")});
    // The supplier's code serves as its account too.
    r.append({QStringLiteral("fou_cpt"), *code});
    insert_row(db, QStringLiteral("strfournis"), r);
    return *code;
}

// Overwrites these fields if the row already holds them, so it has to run before the unit's own
// values are set. The underscores keep the width of a date: ten characters for the displayed form,
// eight for the sorting form.
void set_unit_defaults(Row& row) {
    set(row, QStringLiteral("pro_ann"), QStringLiteral("20"));
    set(row, QStringLiteral("tes_vte"), QStringLiteral("N"));
    set(row, QStringLiteral("pro_mon"), QStringLiteral("EUR"));
    set(row, QStringLiteral("etat_chrono"), QStringLiteral("00"));
    set(row, QStringLiteral("etat_num"), QStringLiteral("00"));
    set(row, QStringLiteral("fac_datl"), QStringLiteral("__/__/____"));
    set(row, QStringLiteral("fac_datl_tri"), QStringLiteral("________"));
    set(row, QStringLiteral("fac_datlp"), QStringLiteral("__/__/____"));
    set(row, QStringLiteral("fac_datlp_tri"), QStringLiteral("________"));
    set(row, QStringLiteral("num_cde_clt"), QString());
}

// Cut to three characters: "ADMIN" is stored as "ADM", and a shorter name is kept as it is.
QString creator(const QString& user) { return user.left(3); }

}  // namespace kv::integration
