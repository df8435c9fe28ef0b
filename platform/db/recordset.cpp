// Recordsets: the rows of a query read at open, a current row, and for a query over one
// table the writes (AddNew/Edit/Update/Delete) sent through at once by rowid.

#include "platform/db/db_internal.h"

#include <QSqlRecord>
#include <optional>

namespace kv::db {

class RecordsetImpl {
public:
    struct Row {
        qint64 rowid = -1;
        QVariantList values;
    };
    enum class Pos { Bof, On, Eof, Deleted };  // Deleted: cur is the row after the deleted one
    enum class Editing { None, Add, Change };

    std::shared_ptr<DatabaseImpl> db;
    QString sql;
    QVariantList params;
    bool open = false;

    QString table;               // the table written to; empty when read-only
    QStringList columns;
    QHash<QString, int> byName;  // lower-cased name -> column
    QStringList tableColumn;     // per column, the table's column it shows ("" when computed)
    std::vector<Row> rows;
    Pos pos = Pos::Eof;
    int cur = 0;
    int lastModified = -1;

    Editing editing = Editing::None;
    QVariantList buffer;
    std::vector<bool> changed;

    void load();
    int column(const QString& field) const;
    bool updatable() const { return open && !table.isEmpty() && db && db->mode() != OpenMode::ReadOnly; }
    QVariantList reread(qint64 rowid, const QVariantList& fallback) const;
};

namespace {

[[noreturn]] void no_current() { fail(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours.")); }

RecordsetImpl& checked(const std::shared_ptr<RecordsetImpl>& d) {
    if (!d || !d->open) fail(err::ObjectClosed, QStringLiteral("Le jeu d'enregistrements est fermé."));
    return *d;
}

RecordsetImpl& writable(const std::shared_ptr<RecordsetImpl>& d) {
    RecordsetImpl& r = checked(d);
    if (!r.updatable())
        fail(err::NotUpdatable,
             QStringLiteral("Mise à jour impossible : ce jeu d'enregistrements est en lecture seule."));
    return r;
}

}  // namespace

void RecordsetImpl::load() {
    const SingleTableSelect single = single_table_select(sql);
    std::optional<QSqlQuery> q;
    bool withRowId = !single.table.isEmpty();
    if (withRowId) {
        try {
            q.emplace(db->run(single.withRowId, params, Doing::Read));
        } catch (const DbError& e) {
            if (e.number() == err::CannotLock) throw;
            withRowId = false;  // a view has no rowid: read-only
        }
    }
    if (!withRowId) q.emplace(db->run(sql, params, Doing::Read));

    columns.clear();
    byName.clear();
    const QSqlRecord record = q->record();
    const int count = withRowId ? record.count() - 1 : record.count();  // the rowid is last
    for (int i = 0; i < count; ++i) {
        const QString name = record.fieldName(i);
        if (!byName.contains(name.toLower())) byName.insert(name.toLower(), columns.size());
        columns << name;
    }
    rows.clear();
    while (q->next()) {
        Row row;
        if (withRowId) row.rowid = q->value(count).toLongLong();
        for (int i = 0; i < count; ++i) row.values << from_sql(*q, i);
        rows.push_back(std::move(row));
    }
    if (q->lastError().isValid()) fail_sql(q->lastError(), db->path(), Doing::Read);

    table = withRowId ? single.table : QString();
    tableColumn = QStringList();
    if (withRowId) {
        const QStringList real = table_columns(*db, table);
        for (const QString& c : columns) {
            QString match;
            for (const QString& r : real)
                if (r.compare(c, Qt::CaseInsensitive) == 0) match = r;
            tableColumn << match;
        }
    }
    pos = rows.empty() ? Pos::Eof : Pos::On;
    cur = 0;
    lastModified = -1;
    editing = Editing::None;
}

int RecordsetImpl::column(const QString& field) const {
    const auto it = byName.constFind(field.toLower());
    if (it == byName.constEnd())
        fail(err::ItemNotFound,
             QStringLiteral("Le champ « %1 » n'existe pas dans ce jeu d'enregistrements.").arg(field));
    return it.value();
}

// The stored values of a row after a write (defaults, conversions by the column's type);
// columns that are not the table's keep the values given.
QVariantList RecordsetImpl::reread(qint64 rowid, const QVariantList& fallback) const {
    QSqlQuery q = db->run(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quote_identifier(table)),
                          {rowid}, Doing::Read);
    QVariantList values = fallback;
    if (!q.next()) return values;
    const QSqlRecord record = q.record();
    for (int c = 0; c < columns.size(); ++c) {
        if (tableColumn[c].isEmpty()) continue;
        const int i = record.indexOf(tableColumn[c]);
        if (i >= 0) values[c] = from_sql(q, i);
    }
    return values;
}

// ---- opening ----------------------------------------------------------------------------

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) const {
    if (!isOpen()) fail(err::ObjectClosed, QStringLiteral("La base de données n'est pas ouverte."));
    auto r = std::make_shared<RecordsetImpl>();
    r->db = d_;
    r->sql = sql;
    r->params = params;
    r->load();
    r->open = true;
    return Recordset(r);
}

Recordset Database::openTable(const QString& table) const {
    if (!hasTable(table))
        fail(err::TableNotFound, QStringLiteral("La table ou la requête « %1 » est introuvable.").arg(table));
    return openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quote_identifier(table)));
}

// ---- Recordset --------------------------------------------------------------------------

bool Recordset::isOpen() const { return d_ && d_->open; }

void Recordset::close() {
    if (!d_) return;
    d_->open = false;
    d_->rows.clear();
    d_->editing = RecordsetImpl::Editing::None;
    d_->db.reset();  // a closed recordset no longer keeps its database open
}

void Recordset::requery() {
    RecordsetImpl& r = checked(d_);
    r.load();
}

bool Recordset::eof() const {
    const RecordsetImpl& r = checked(d_);
    if (r.pos == RecordsetImpl::Pos::Deleted) return false;
    return r.rows.empty() || r.pos == RecordsetImpl::Pos::Eof;
}

bool Recordset::bof() const {
    const RecordsetImpl& r = checked(d_);
    if (r.pos == RecordsetImpl::Pos::Deleted) return false;
    return r.rows.empty() || r.pos == RecordsetImpl::Pos::Bof;
}

int Recordset::recordCount() const { return static_cast<int>(checked(d_).rows.size()); }

int Recordset::absolutePosition() const {
    const RecordsetImpl& r = checked(d_);
    return r.pos == RecordsetImpl::Pos::On ? r.cur : -1;
}

void Recordset::setAbsolutePosition(int row) {
    RecordsetImpl& r = checked(d_);
    if (row < 0 || row >= static_cast<int>(r.rows.size()))
        fail(err::InvalidArgument, QStringLiteral("La position %1 est en dehors du jeu d'enregistrements.").arg(row));
    r.editing = RecordsetImpl::Editing::None;
    r.pos = RecordsetImpl::Pos::On;
    r.cur = row;
}

void Recordset::moveFirst() {
    RecordsetImpl& r = checked(d_);
    r.editing = RecordsetImpl::Editing::None;
    r.cur = 0;
    r.pos = r.rows.empty() ? RecordsetImpl::Pos::Eof : RecordsetImpl::Pos::On;
}

void Recordset::moveLast() {
    RecordsetImpl& r = checked(d_);
    r.editing = RecordsetImpl::Editing::None;
    r.cur = static_cast<int>(r.rows.size()) - 1;
    r.pos = r.rows.empty() ? RecordsetImpl::Pos::Eof : RecordsetImpl::Pos::On;
}

void Recordset::moveNext() {
    RecordsetImpl& r = checked(d_);
    using P = RecordsetImpl::Pos;
    const int size = static_cast<int>(r.rows.size());
    if (r.pos != P::Deleted && (r.rows.empty() || r.pos == P::Eof)) no_current();
    r.editing = RecordsetImpl::Editing::None;
    int next = 0;
    switch (r.pos) {
    case P::Deleted: next = r.cur; break;
    case P::Bof: next = 0; break;
    default: next = r.cur + 1; break;
    }
    r.cur = next;
    r.pos = next < size ? P::On : P::Eof;
}

void Recordset::movePrevious() {
    RecordsetImpl& r = checked(d_);
    using P = RecordsetImpl::Pos;
    const int size = static_cast<int>(r.rows.size());
    if (r.pos != P::Deleted && (r.rows.empty() || r.pos == P::Bof)) no_current();
    r.editing = RecordsetImpl::Editing::None;
    const int previous = r.pos == P::Eof ? size - 1 : r.cur - 1;
    r.cur = previous;
    r.pos = previous >= 0 ? P::On : P::Bof;
}

QVariant Recordset::value(const QString& field) const {
    const RecordsetImpl& r = checked(d_);
    const int c = r.column(field);
    if (r.editing != RecordsetImpl::Editing::None) return r.buffer.at(c);
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    return r.rows[r.cur].values.at(c);
}

QString Recordset::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double Recordset::number(const QString& field) const {
    const QVariant v = value(field);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    RecordsetImpl& r = writable(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress,
             QStringLiteral("Aucun ajout ni modification en cours : le champ « %1 » ne peut pas être changé.")
                 .arg(field));
    const int c = r.column(field);
    if (r.tableColumn[c].isEmpty())
        fail(err::FieldNotUpdatable, QStringLiteral("Le champ « %1 » est calculé : il ne peut pas être modifié.").arg(field));
    r.buffer[c] = value;
    r.changed[c] = true;
}

QStringList Recordset::fieldNames() const { return checked(d_).columns; }

bool Recordset::hasField(const QString& field) const { return checked(d_).byName.contains(field.toLower()); }

bool Recordset::updatable() const { return d_ && d_->updatable(); }

QString Recordset::tableName() const { return d_ ? d_->table : QString(); }

void Recordset::addNew() {
    RecordsetImpl& r = writable(d_);
    r.editing = RecordsetImpl::Editing::Add;
    r.buffer = QVariantList(r.columns.size());
    r.changed.assign(r.columns.size(), false);
}

void Recordset::edit() {
    RecordsetImpl& r = writable(d_);
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    r.editing = RecordsetImpl::Editing::Change;
    r.buffer = r.rows[r.cur].values;
    r.changed.assign(r.columns.size(), false);
}

void Recordset::update() {
    RecordsetImpl& r = writable(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress, QStringLiteral("Mise à jour impossible : aucun ajout ni modification en cours."));
    // The fields given, each table column once (the last value given wins).
    QStringList names;
    QVariantList values;
    for (int c = 0; c < r.columns.size(); ++c) {
        if (!r.changed[c]) continue;
        const int already = names.indexOf(r.tableColumn[c]);
        if (already >= 0) {
            values[already] = r.buffer[c];
        } else {
            names << r.tableColumn[c];
            values << r.buffer[c];
        }
    }
    const QString table = quote_identifier(r.table);
    if (r.editing == RecordsetImpl::Editing::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList quotedNames, marks;
            for (const QString& n : names) {
                quotedNames << quote_identifier(n);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, quotedNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        QSqlQuery q = r.db->run(sql, values, Doing::Write);
        RecordsetImpl::Row row;
        row.rowid = q.lastInsertId().toLongLong();
        row.values = r.reread(row.rowid, r.buffer);
        r.rows.push_back(std::move(row));
        r.lastModified = static_cast<int>(r.rows.size()) - 1;
    } else {
        if (r.pos != RecordsetImpl::Pos::On) no_current();
        RecordsetImpl::Row& row = r.rows[r.cur];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names) sets << quote_identifier(n) + QStringLiteral(" = ?");
            values << row.rowid;
            QSqlQuery q = r.db->run(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))),
                values, Doing::Write);
            if (q.numRowsAffected() == 0)
                fail(err::RecordDeleted, QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur."));
            row.values = r.reread(row.rowid, r.buffer);
        }
        r.lastModified = r.cur;
    }
    r.editing = RecordsetImpl::Editing::None;
}

void Recordset::cancelUpdate() {
    RecordsetImpl& r = checked(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress, QStringLiteral("Annulation impossible : aucun ajout ni modification en cours."));
    r.editing = RecordsetImpl::Editing::None;
}

void Recordset::deleteCurrent() {
    RecordsetImpl& r = writable(d_);
    r.editing = RecordsetImpl::Editing::None;
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    QSqlQuery q = r.db->run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quote_identifier(r.table)),
                            {r.rows[r.cur].rowid}, Doing::Write);
    if (q.numRowsAffected() == 0)
        fail(err::RecordDeleted, QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur."));
    r.rows.erase(r.rows.begin() + r.cur);
    r.pos = RecordsetImpl::Pos::Deleted;
    if (r.lastModified == r.cur) r.lastModified = -1;
    else if (r.lastModified > r.cur) --r.lastModified;
}

bool Recordset::editing() const { return d_ && d_->editing != RecordsetImpl::Editing::None; }

qint64 Recordset::rowId() const {
    const RecordsetImpl& r = checked(d_);
    return r.pos == RecordsetImpl::Pos::On ? r.rows[r.cur].rowid : -1;
}

void Recordset::moveToLastModified() {
    RecordsetImpl& r = checked(d_);
    if (r.lastModified < 0) no_current();
    r.editing = RecordsetImpl::Editing::None;
    r.pos = RecordsetImpl::Pos::On;
    r.cur = r.lastModified;
}

Database Recordset::database() const { return d_ ? Database(d_->db) : Database(); }

QString Recordset::sql() const { return d_ ? d_->sql : QString(); }

}  // namespace kv::db
