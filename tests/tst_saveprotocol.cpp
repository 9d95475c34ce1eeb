#include "fakedialogs.h"
#include "particlefile.h"
#include "saveprotocol.h"
#include "testfiles.h"
#include "texts.h"
#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace morvella;

Q_DECLARE_METATYPE(morvella::FileError)
using Answer = Dialogs::Answer;

Q_DECLARE_METATYPE(Dialogs::Answer)

class TestSaveProtocol : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void existingBackupIsNotAskedFor_data();
    void existingBackupIsNotAskedFor();
    void backupIsAnExactCopy_data();
    void backupIsAnExactCopy();
    void newPathAsksNoBackupQuestion();
    void emptyPath();
    void failedCopyStopsTheSave();
    void unreadableFileStopsTheSave();
    void ownerGroupAndModeAreKept_data();
    void ownerGroupAndModeAreKept();
    void backupOfWhatIsNoFileStopsTheSave_data();
    void backupOfWhatIsNoFileStopsTheSave();
    void backupIsNeverWrittenThroughALink_data();
    void backupIsNeverWrittenThroughALink();
    void whatCannotBeWrittenIsNotAskedAbout_data();
    void whatCannotBeWrittenIsNotAskedAbout();
    void backupOfANameWindowsShortens_data();
    void backupOfANameWindowsShortens();

private:
    QByteArray readAll(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QStringList files() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    ParticleTable m_table;
};

static const QByteArray kOld = "; my comments\r\nOLD_SMOKE 1 2 3\r\n";

QByteArray TestSaveProtocol::readAll(const QString &name) const
{
    return ::readAll(m_dir->filePath(name));
}

void TestSaveProtocol::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList TestSaveProtocol::files() const
{
    return QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

void TestSaveProtocol::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath("particle.cfg");
    write("particle.cfg", kOld);
    m_table.initialise();
    m_table.Neuer_Eintrag("NEW_SMOKE", Row{});
}

void TestSaveProtocol::answers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("yes") << Answer::Yes << true << QStringList{"particle.cfg", "particle.cfg.orig"};
    QTest::newRow("no") << Answer::No << true << QStringList{"particle.cfg"};
    QTest::newRow("cancel") << Answer::Cancel << false << QStringList{"particle.cfg"};
}

void TestSaveProtocol::answers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, written);
    QFETCH(QStringList, files);

    FakeDialogs dialogs;
    dialogs.answers = {answer};
    StatusText status;
    QCOMPARE(backUpAndWrite(m_table, m_path, dialogs, status), written);

    QCOMPARE(dialogs.asked.size(), 1);
    const Dialogs::Question &q = dialogs.asked.first();
    QCOMPARE(q.text, QStringLiteral("Die Datei wird überschrieben und alle Kommentare in ihr werden gelöscht ! "
                                    "Möchten Sie eine Sicherheiskopie erstellen ?"));
    QCOMPARE(q.title, QStringLiteral("Achtung"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(q.icon, Dialogs::Icon::Information);

    QCOMPARE(this->files(), files);
    QCOMPARE(readAll("particle.cfg"), written ? particleText(m_table) : kOld);
    if (answer == Answer::Yes)
        QCOMPARE(readAll("particle.cfg.orig"), kOld);
    QVERIFY(status.text().isEmpty());

    // Without a backup the next save asks again; with one it does not.
    dialogs.answers = {Answer::No};
    QVERIFY(backUpAndWrite(m_table, m_path, dialogs, status));
    QCOMPARE(dialogs.asked.size(), answer == Answer::Yes ? 1 : 2);
    if (answer == Answer::Yes)
        QCOMPARE(readAll("particle.cfg.orig"), kOld);
}

void TestSaveProtocol::existingBackupIsNotAskedFor_data()
{
    QTest::addColumn<QByteArray>("backup");

    QTest::newRow("with content") << QByteArray("; the first backup\r\n");
    QTest::newRow("empty") << QByteArray();
}

void TestSaveProtocol::existingBackupIsNotAskedFor()
{
    QFETCH(QByteArray, backup);
    write("particle.cfg.orig", backup);

    FakeDialogs dialogs;
    StatusText status;
    QVERIFY(backUpAndWrite(m_table, m_path, dialogs, status));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(readAll("particle.cfg.orig"), backup);
    QCOMPARE(readAll("particle.cfg"), particleText(m_table));
}

void TestSaveProtocol::backupIsAnExactCopy_data()
{
    QTest::addColumn<QByteArray>("source");

    QTest::newRow("CR LF") << QByteArray("; notes\r\nA 1\r\n");
    QTest::newRow("LF, as the game's own file") << QByteArray("; notes\nA 1\nB 2\n");
    // The game reads on past a lone CR: a copy that ended the line there would have one type more.
    QTest::newRow("a lone CR") << QByteArray("A 1\rB 2\r\n");
    QTest::newRow("no line end at the end") << QByteArray("A 1\r\n\r\n\xe4\xf6\xfc 4");
    QTest::newRow("empty") << QByteArray();
}

void TestSaveProtocol::backupIsAnExactCopy()
{
    QFETCH(QByteArray, source);
    write("particle.cfg", source);
    QCOMPARE(makeBackup(m_path), FileError::None);
    QCOMPARE(readAll("particle.cfg.orig"), source);
}

void TestSaveProtocol::newPathAsksNoBackupQuestion()
{
    // A file that does not exist yet has nothing to back up: no question, and no empty ".orig".
    const QString newPath = m_dir->filePath("new.cfg");
    FakeDialogs dialogs;
    StatusText status;
    QVERIFY(backUpAndWrite(m_table, newPath, dialogs, status));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(readAll("new.cfg"), particleText(m_table));
    QCOMPARE(files(), (QStringList{"new.cfg", "particle.cfg"}));
    QVERIFY(status.text().isEmpty());

    // Now it exists, and the next save offers to keep it.
    dialogs.answers = {Answer::Yes};
    QVERIFY(backUpAndWrite(m_table, newPath, dialogs, status));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(readAll("new.cfg.orig"), particleText(m_table));
}

void TestSaveProtocol::emptyPath()
{
    // The backup of an empty path would be ".orig" in the working folder;
    // no file has the empty name, so none is asked for.
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    FakeDialogs dialogs;
    StatusText status;
    const bool written = backUpAndWrite(m_table, QString(), dialogs, status);
    QDir::setCurrent(workingFolder);

    QVERIFY(!written);
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (kein Dateiname)"));
    QCOMPARE(files(), QStringList{"particle.cfg"});
}

void TestSaveProtocol::failedCopyStopsTheSave()
{
    // A folder where the backup belongs: the copy cannot be made, while the
    // particle file itself could be written.
    QVERIFY(QDir(m_dir->path()).mkdir("particle.cfg.orig"));
    FakeDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    StatusText status;
    QVERIFY(!backUpAndWrite(m_table, m_path, dialogs, status));

    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (Sicherheitskopie: keine "
                                           "gewöhnliche Datei)"));
    QCOMPARE(readAll("particle.cfg"), kOld);
    QCOMPARE(files(), (QStringList{"particle.cfg", "particle.cfg.orig"}));
    QVERIFY(QFileInfo(m_dir->filePath("particle.cfg.orig")).isDir());
}

void TestSaveProtocol::unreadableFileStopsTheSave()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    // Writable but not readable: the old file could be replaced, yet not copied first.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    const ParticleTable &table = m_table;
    const QString path = m_path;
    const int result = runUnprivileged([&table, &path] {
        FakeDialogs dialogs;
        dialogs.answers = {Answer::Yes};
        StatusText status;
        const bool written = backUpAndWrite(table, path, dialogs, status);
        return written ? 1 : status.text() == texts::backupFailureCaption(FileError::AccessDenied) ? 0 : 2;
    });
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QCOMPARE(result, 0);
    QCOMPARE(readAll("particle.cfg"), kOld);
    QCOMPARE(files(), QStringList{"particle.cfg"});
}

void TestSaveProtocol::ownerGroupAndModeAreKept_data()
{
#ifdef Q_OS_UNIX
    QTest::addColumn<uint>("owner"); // "nobody" (65534), or the user running the test
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("mode");

    const uint me = geteuid();
    const uint myGroup = getegid();
    // Saved by root, as through sudo: the file and its backup stay the owner's.
    QTest::newRow("another user's file") << 65534u << 65534u << 0640;
    QTest::newRow("own file in another group") << me << 65534u << 0664;
    QTest::newRow("read-only file") << me << myGroup << 0444;
    QTest::newRow("private file") << me << myGroup << 0600;
#else
    QSKIP("owners, groups and modes are POSIX's; Windows has none of them");
#endif
}

void TestSaveProtocol::ownerGroupAndModeAreKept()
{
#ifdef Q_OS_UNIX
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(int, mode);
    // Only root can give a file away, or write a read-only one.
    if (geteuid() != 0 && (owner != geteuid() || group != getegid() || !(mode & 0200)))
        QSKIP("only root can give a file to another user or group, or write a read-only one");

    // "nobody" must reach the files to read them.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    const QByteArray path = QFile::encodeName(m_path);
    QCOMPARE(chown(path.constData(), owner, group), 0);
    QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);

    FakeDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    StatusText status;
    QVERIFY(backUpAndWrite(m_table, m_path, dialogs, status));
    QCOMPARE(readAll("particle.cfg"), particleText(m_table));
    QCOMPARE(readAll("particle.cfg.orig"), kOld);

    for (const QString &name : {m_path, backupPath(m_path)}) {
        struct stat info{};
        QCOMPARE(stat(QFile::encodeName(name).constData(), &info), 0);
        QCOMPARE(uint(info.st_uid), owner);
        QCOMPARE(uint(info.st_gid), group);
        QCOMPARE(int(info.st_mode & 07777), mode);
    }
    if (owner == 65534) {
        const QString path = m_path;
        const int ownerReads = runUnprivileged([&path] {
            QFile file(path);
            QFile backup(backupPath(path));
            return file.open(QIODevice::ReadOnly) && backup.open(QIODevice::ReadOnly) ? 0 : 1;
        });
        QCOMPARE(ownerReads, 0);
    }
#else
    QSKIP("owners, groups and modes are POSIX's; Windows has none of them");
#endif
}

void TestSaveProtocol::backupOfWhatIsNoFileStopsTheSave_data()
{
    QTest::addColumn<bool>("device"); // a character device; otherwise a FIFO that no one writes

    QTest::newRow("FIFO without a writer") << false;
    QTest::newRow("character device") << true;
}

void TestSaveProtocol::backupOfWhatIsNoFileStopsTheSave()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, device);

    QVERIFY(QFile::remove(m_path));
    const QByteArray path = QFile::encodeName(m_path);
    if (device) {
        // Made in the temporary folder, so that nothing can replace the real /dev/zero.
        if (mknod(path.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            QSKIP("no character device can be made here (it needs root)");
    } else {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    }

    // The copy used to wait for the FIFO's writer, or read the device until memory ran out.
    const ParticleTable &table = m_table;
    const QString name = m_path;
    const int result = runWithinOneSecond([&table, &name] {
        FakeDialogs dialogs;
        dialogs.answers = {Answer::Yes};
        StatusText status;
        if (backUpAndWrite(table, name, dialogs, status))
            return 1;
        return status.text() == texts::saveFailureCaption(FileError::NotRegularFile) ? 0 : 2;
    });
    QCOMPARE(result, 0);
    QCOMPARE(files(), QStringList{"particle.cfg"});
    struct stat info{};
    QCOMPARE(lstat(path.constData(), &info), 0);
    QVERIFY(device ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
#else
    QSKIP("FIFOs and character devices are POSIX's; Windows has none of them");
#endif
}

void TestSaveProtocol::backupIsNeverWrittenThroughALink_data()
{
    QTest::addColumn<bool>("dangling"); // the link leads nowhere yet; otherwise to another user's file

    QTest::newRow("dangling link") << true;
    QTest::newRow("link to another file") << false;
}

void TestSaveProtocol::backupIsNeverWrittenThroughALink()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, dangling);
    // Another user plants "particle.cfg.orig" in the game folder, leading into
    // a folder of theirs. Written through by root, the backup would make a
    // file of that user's choosing, or overwrite one.
    QVERIFY(QDir(m_dir->path()).mkdir("theirs"));
    const QString planted = m_dir->filePath("theirs/planted");
    const QByteArray theirs = "their own file\n";
    if (!dangling)
        write("theirs/planted", theirs);
    QVERIFY(QFile::link(planted, backupPath(m_path)));
    if (geteuid() == 0) {
        QCOMPARE(lchown(QFile::encodeName(backupPath(m_path)).constData(), 65534, 65534), 0);
        QCOMPARE(chown(QFile::encodeName(m_dir->filePath("theirs")).constData(), 65534, 65534), 0);
    }

    // A link is no backup, whatever it leads to, so "Speichern" asks for one; Ja stops at it.
    FakeDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    StatusText status;
    QVERIFY(!backUpAndWrite(m_table, m_path, dialogs, status));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().text, texts::backupQuestion());
    QCOMPARE(status.text(), texts::backupFailureCaption(FileError::NotRegularFile));
    QCOMPARE(readAll("theirs/planted"), dangling ? QByteArray("<missing>") : theirs);
    QCOMPARE(readAll("particle.cfg"), kOld);
    QVERIFY(QFileInfo(backupPath(m_path)).isSymLink());
    QCOMPARE(files(), (QStringList{"particle.cfg", "particle.cfg.orig", "theirs"}));
    QCOMPARE(QDir(m_dir->filePath("theirs")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             dangling ? QStringList{} : QStringList{"planted"});
#else
    QSKIP("on Windows QFile::link() makes a shortcut (.lnk), not a symbolic link");
#endif
}

void TestSaveProtocol::whatCannotBeWrittenIsNotAskedAbout_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder, or a name as typed
    QTest::addColumn<FileError>("reason");

    QTest::newRow("read-only file") << "particle.cfg" << FileError::ReadOnly;
    QTest::newRow("a folder") << "folder" << FileError::NotRegularFile;
#ifdef Q_OS_WIN
    // Windows' devices, in every folder and with any extension.
    for (const char *device : {"CON", "NUL", "COM1", "LPT1", "nul.cfg", "Aux .cfg"})
        QTest::addRow("device %s", device) << device << FileError::NotRegularFile;
#endif
}

// A file that cannot be written fails the save before any question: the
// backup question's Ja would make a ".orig" for nothing.
void TestSaveProtocol::whatCannotBeWrittenIsNotAskedAbout()
{
    QFETCH(QString, name);
    QFETCH(FileError, reason);
    const bool device = name != QLatin1String("particle.cfg") && name != QLatin1String("folder");
    const QString path = device ? name : m_dir->filePath(name);
    if (name == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    if (reason == FileError::ReadOnly)
        QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QStringList before = files();

    const ParticleTable &table = m_table;
    const int result = [&] {
        const auto save = [&table, &path, reason] {
            FakeDialogs dialogs;
            dialogs.answers = {Answer::Yes};
            StatusText status;
            if (backUpAndWrite(table, path, dialogs, status))
                return 1;
            if (!dialogs.asked.isEmpty())
                return 2;
            return status.text() == texts::saveFailureCaption(reason) ? 0 : 3;
        };
#ifdef Q_OS_UNIX
        // Root may write a read-only file.
        return runUnprivileged(save);
#else
        return save();
#endif
    }();
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(result, 0);
    QCOMPARE(readAll("particle.cfg"), kOld);
    QCOMPARE(files(), before);
}

// Windows drops the dots and blanks that end a name: "particle.cfg." is
// particle.cfg, and its backup particle.cfg.orig.
void TestSaveProtocol::backupOfANameWindowsShortens_data()
{
    QTest::addColumn<QString>("typed");   // how the save names particle.cfg
    QTest::addColumn<QString>("another"); // and how the next save names it

    QTest::newRow("dots and blanks at the end") << "particle.cfg." << "particle.cfg . ";
    QTest::newRow("other letter case") << "PARTICLE.CFG" << "Particle.Cfg";
}

// The backup takes the file's own name, however the path spelt it, and is
// found again by any spelling.
void TestSaveProtocol::backupOfANameWindowsShortens()
{
#ifdef Q_OS_WIN
    QFETCH(QString, typed);
    QFETCH(QString, another);
    const QString folder = QFileInfo(m_path).path() + QLatin1Char('/');
    FakeDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    StatusText status;
    QVERIFY(backUpAndWrite(m_table, folder + typed, dialogs, status));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(files(), (QStringList{"particle.cfg", "particle.cfg.orig"}));
    QCOMPARE(readAll("particle.cfg.orig"), kOld);
    QCOMPARE(readAll("particle.cfg"), particleText(m_table));

    // The backup is there now, by either name.
    dialogs.asked.clear();
    QVERIFY(backUpAndWrite(m_table, folder + another, dialogs, status));
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(files(), (QStringList{"particle.cfg", "particle.cfg.orig"}));
#else
    QSKIP("only Windows resolves a name's letter case and the dots and blanks that end it; elsewhere they are part of it");
#endif
}

QTEST_GUILESS_MAIN(TestSaveProtocol)
#include "tst_saveprotocol.moc"
