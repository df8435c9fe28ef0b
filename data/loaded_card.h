#pragma once
// What a card showed when it loaded its record: the values of the columns it shows, row by
// row (a card may show several rows: an article and its LPP codes). A card that is saved
// whole writes every one of those columns back, so its save first checks, inside the save's
// own transaction, that the stored rows still hold the values it loaded: a card loaded before
// another desk or sign-in saved the record would otherwise put back every field the other
// desk changed. When the record changed or was removed meanwhile, the save is refused with
// the record named, nothing is written, and the card is shown again as it is stored.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace kv::data {

// The record as a refusal names it: "La réservation 00000001", "Le client 000002", "Les
// paramètres de la société" (plural), with the agreement of its noun.
struct CardName {
    enum class Gender { Masculine, Feminine };
    QString text;
    Gender gender = Gender::Masculine;
    bool plural = false;
    static CardName masculine(const QString& text) { return {text, Gender::Masculine, false}; }
    static CardName feminine(const QString& text) { return {text, Gender::Feminine, false}; }
    static CardName masculinePlural(const QString& text) { return {text, Gender::Masculine, true}; }
};

class LoadedCard {
public:
    enum class State { Unchanged, Changed, Removed };

    LoadedCard() = default;  // nothing loaded: a new card
    explicit LoadedCard(CardName name) : name_(std::move(name)) {}

    // A row of `table` as the card shows it: the current row of the recordset it was filled
    // from, found again by the values its key fields hold there, with the values of `columns`.
    LoadedCard& add(const db::Recordset& row, const QString& table, const QStringList& keys, const QStringList& columns);
    // A row read from the database now (a card that has just written its record, or reads it
    // itself); a row that is not there is loaded as absent, and a row stored meanwhile then
    // counts as a change. A row the card holds already is replaced.
    LoadedCard& read(const db::Database& d, const QString& table, const QStringList& keys, const QVariantList& keyValues,
                     const QStringList& columns);
    // A row as a grid or a window showed it: the values it showed, taken when it showed them
    // (a grid's row, a unit listed for a run). A write over that row is then made only while
    // the row still holds them: a row another desk changed, removed, or replaced under the
    // same rowid is not written over.
    LoadedCard& shown(const QString& table, const QStringList& keys, const QVariantList& keyValues,
                      const QStringList& columns, const QVariantList& values);

    bool isSet() const { return !rows_.empty(); }
    const CardName& name() const { return name_; }
    void clear() { rows_.clear(); }

    // The stored rows against the loaded ones; read inside the save's transaction. Removed
    // when the first row (the record itself) is gone, Changed when any value differs.
    State state(const db::Database& d) const;
    // Throws CardChanged when the state is not Unchanged: inside db::in_transaction, the
    // save then writes nothing. A card with nothing loaded passes.
    void check(const db::Database& d) const;

    // "La réservation 00000001 a été modifiée sur un autre poste depuis son affichage : rien
    // n'est enregistré ; elle est affichée telle qu'elle est maintenant."
    QString changedText() const;
    // "Le client 000002 a été supprimé sur un autre poste depuis son affichage : rien n'est
    // enregistré."
    QString removedText() const;
    QString text(State state) const { return state == State::Removed ? removedText() : changedText(); }

private:
    struct Row {
        QString table;
        QStringList keys, columns;
        QVariantList keyValues;
        bool present = false;
        QVariantList values;
    };
    bool stored(const db::Database& d, const Row& row, QVariantList& values) const;

    CardName name_;
    std::vector<Row> rows_;
};

// The write of rows a desk read earlier, in one transaction: the rows are checked against what
// was read (CardChanged when one changed or went), then `write` runs and returns how many rows
// it changed. A count other than `expected` is refused the same way (a write that names its rows
// by their state as read finds fewer of them), and nothing is written.
template <class F>
void write_over_read(const db::Database& d, const LoadedCard& read, qint64 expected, F write);

// The refusal of a save over a record changed or removed meanwhile; what() is its message.
class CardChanged : public std::runtime_error {
public:
    CardChanged(LoadedCard::State state, const QString& text)
        : std::runtime_error(text.toStdString()), state_(state), text_(text) {}
    LoadedCard::State state() const { return state_; }
    const QString& text() const { return text_; }

private:
    LoadedCard::State state_;
    QString text_;
};

template <class F>
void write_over_read(const db::Database& d, const LoadedCard& read, qint64 expected, F write) {
    db::in_transaction(d, [&] {
        read.check(d);
        const qint64 changed = write();
        if (changed != expected) throw CardChanged(LoadedCard::State::Changed, read.changedText());
    });
}

}  // namespace kv::data
