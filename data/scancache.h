#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>

// What the layer reads from a statement's text (where its placeholders are, which tables it
// selects from), worked out once per text: lists open the same statements over and over, and
// scanning each anew cost more than the rest of the layer. Texts that cannot be read are never
// kept (the scan throws each time). Shared by every thread; it forgets everything past a size, as
// texts with ids written in them never repeat.
template <class T>
class ScanCache {
public:
    using Scan = T (*)(const QString&);
    explicit ScanCache(Scan scan) : scan_(scan) {}

    std::shared_ptr<const T> Get(const QString& text)
    {
        {
            QMutexLocker lock(&mutex_);
            const auto found = kept_.constFind(text);
            if (found != kept_.constEnd()) return *found;
        }
        auto scanned = std::make_shared<const T>(scan_(text));
        QMutexLocker lock(&mutex_);
        if (kept_.size() >= kMaxTexts) kept_.clear();
        kept_.insert(text, scanned);
        return scanned;
    }

private:
    static constexpr qsizetype kMaxTexts = 1000;
    Scan scan_;
    QMutex mutex_;
    QHash<QString, std::shared_ptr<const T>> kept_;
};
