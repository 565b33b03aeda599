#pragma once
// A property record: the stored description of one field, as a set of typed
// entries (text, 16-bit integer, 32-bit integer, double or boolean) under
// keys matched without regard to letter case.
//
// A host hands a record to a field library (writeProperties fills it,
// restoreProperties reads it), so the class is deliberately plain: no virtual
// functions and every member function inline, so that the host and each
// library compile exactly the same code for it.

#include <algorithm>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace corvane::fields {

class PropertyRecord {
public:
    struct Entry {
        QString key;     // spelled as it was last written
        QVariant value;  // QString, qint16, qint32, double or bool
    };

    bool isEmpty() const { return m_entries.empty(); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    void clear() { m_entries.clear(); }
    const std::vector<Entry> &entries() const { return m_entries; }

    QStringList keys() const
    {
        QStringList result;
        for (const Entry &entry : m_entries)
            result.append(entry.key);
        return result;
    }

    bool contains(const QString &key) const { return find(key) != m_entries.end(); }

    // The entry's value; an invalid QVariant when there is no such entry.
    QVariant value(const QString &key) const
    {
        const auto it = find(key);
        return it == m_entries.end() ? QVariant() : it->value;
    }

    // Stores the entry, replacing one whose key differs only in letter case
    // (the entry keeps its place and takes the new spelling).
    void set(const QString &key, const QVariant &value)
    {
        const auto it = find(key);
        if (it == m_entries.end()) {
            m_entries.push_back({key, value});
        } else {
            it->key = key;
            it->value = value;
        }
    }

    bool remove(const QString &key)
    {
        const auto it = find(key);
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }

    // Writes an entry the way a field does: a value equal to the entry's
    // default leaves the entry out of the record (an older entry under that
    // key is removed, so the record never holds a stale value).
    void write(const QString &key, const QVariant &value, const QVariant &defaultValue)
    {
        if (value == defaultValue)
            remove(key);
        else
            set(key, value);
    }

    // Reads an entry the way a field does: the default when it is absent.
    QVariant read(const QString &key, const QVariant &defaultValue) const
    {
        const auto it = find(key);
        return it == m_entries.end() ? defaultValue : it->value;
    }

    // Same entries (keys compared without regard to case, values equal),
    // whatever their order.
    friend bool operator==(const PropertyRecord &a, const PropertyRecord &b)
    {
        if (a.m_entries.size() != b.m_entries.size())
            return false;
        return std::all_of(a.m_entries.begin(), a.m_entries.end(), [&b](const Entry &entry) {
            const auto it = b.find(entry.key);
            return it != b.m_entries.end() && it->value == entry.value;
        });
    }
    friend bool operator!=(const PropertyRecord &a, const PropertyRecord &b) { return !(a == b); }

private:
    std::vector<Entry>::const_iterator find(const QString &key) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry &entry) {
            return entry.key.compare(key, Qt::CaseInsensitive) == 0;
        });
    }
    std::vector<Entry>::iterator find(const QString &key)
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry &entry) {
            return entry.key.compare(key, Qt::CaseInsensitive) == 0;
        });
    }

    std::vector<Entry> m_entries;
};

}  // namespace corvane::fields
