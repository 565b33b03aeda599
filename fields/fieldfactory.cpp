#include "fields/fieldfactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corvane::fields {

namespace {

struct FieldClass {
    const char *classId;
    const char *libraryName;  // the library's base name; the file name adds the platform's affixes
};

constexpr FieldClass kFieldClasses[] = {
    {"Quantix2.QuantBox", "Quantix2"},
    {"Quantix2.QuantBar", "Quantix2"},
    {"Quantix.QuantBox", "Quantix"},
};

const FieldClass *findClass(const QString &classId)
{
    for (const FieldClass &fieldClass : kFieldClasses)
        if (classId.compare(QLatin1String(fieldClass.classId), Qt::CaseInsensitive) == 0)
            return &fieldClass;
    return nullptr;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

}  // namespace

FieldFactory::FieldFactory(const QString &directory, QLibrary::LoadHints hints)
    : m_directory(
          QDir(directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory).absolutePath()),
      m_hints(hints)
{}

QStringList FieldFactory::classIds()
{
    QStringList ids;
    for (const FieldClass &fieldClass : kFieldClasses)
        ids.append(QLatin1String(fieldClass.classId));
    return ids;
}

QString FieldFactory::libraryFileName(const QString &classId)
{
    const FieldClass *fieldClass = findClass(classId);
    if (!fieldClass)
        return {};
#if defined(Q_OS_WIN)
    return QLatin1String(fieldClass->libraryName) + QLatin1String(".dll");
#elif defined(Q_OS_MACOS)
    return QLatin1String("lib") + QLatin1String(fieldClass->libraryName) + QLatin1String(".dylib");
#else
    return QLatin1String("lib") + QLatin1String(fieldClass->libraryName) + QLatin1String(".so");
#endif
}

QStringList FieldFactory::libraryFolders() const
{
    return {m_directory, QDir::cleanPath(QDir(m_directory).filePath(QLatin1String(kInstalledLibraryFolder)))};
}

CreateFieldFunction FieldFactory::load(const QString &fileName, QString *error)
{
    if (const auto it = m_loaded.find(fileName); it != m_loaded.end())
        return it->second;
    QString path;
    const QStringList folders = libraryFolders();
    for (const QString &folder : folders) {
        if (QFileInfo(QDir(folder).filePath(fileName)).isFile()) {
            path = QDir(folder).filePath(fileName);
            break;
        }
    }
    if (path.isEmpty()) {
        QStringList shown;
        for (const QString &folder : folders)
            shown.append(QDir::toNativeSeparators(folder));
        fail(error, QStringLiteral("Field library \"%1\" not found in %2")
                        .arg(fileName, shown.join(QLatin1String(" nor in "))));
        return nullptr;
    }
    // The QLibrary object is let go without unload(): the library stays loaded
    // for the rest of the process, as its fields may live that long.
    QLibrary library(path);
    library.setLoadHints(m_hints);
    if (!library.load()) {
        fail(error, QStringLiteral("Field library \"%1\" cannot be loaded: %2")
                        .arg(QDir::toNativeSeparators(path), library.errorString()));
        return nullptr;
    }
    const auto create = reinterpret_cast<CreateFieldFunction>(library.resolve(kCreateFieldSymbol));
    if (!create) {
        fail(error, QStringLiteral("Field library \"%1\" does not export %2")
                        .arg(QDir::toNativeSeparators(path), QLatin1String(kCreateFieldSymbol)));
        return nullptr;
    }
    m_loaded.emplace(fileName, create);
    return create;
}

Field *FieldFactory::create(const QString &classId, const QString &instanceName, QWidget *parent,
                            QString *error)
{
    if (!findClass(classId)) {
        fail(error, QStringLiteral("Unknown field class \"%1\" (known: %2)")
                        .arg(classId, classIds().join(QLatin1String(", "))));
        return nullptr;
    }
    const CreateFieldFunction createField = load(libraryFileName(classId), error);
    if (!createField)
        return nullptr;
    QString message;
    Field *field =
        createField(kFieldInterfaceVersion, classId.toUtf8().constData(), instanceName.toUtf8().constData(),
                    m_directory.toUtf8().constData(), parent, &message);
    if (!field)
        fail(error, message);
    return field;
}

}  // namespace corvane::fields
