#include "app/display.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vostal::app {

namespace {

constexpr const char* kWaylandPackage = "qt6-wayland";

QByteArray variable(const char* name)
{
    return qgetenv(name);
}

// Whether Qt would find a Wayland platform plugin: in the folders Qt searches for
// platform plugins (QT_QPA_PLATFORM_PLUGIN_PATH, QT_PLUGIN_PATH's entries, its own).
bool waylandPluginInstalled()
{
    QStringList folders;
    if (const QByteArray path = variable("QT_QPA_PLATFORM_PLUGIN_PATH"); !path.isEmpty())
        folders << QFile::decodeName(path);
    for (const QString& path : QFile::decodeName(variable("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// Whether a Wayland compositor accepts connections at WAYLAND_DISPLAY: a name in
// XDG_RUNTIME_DIR, or an absolute path, as libwayland reads it.
bool waylandAnswers(const QByteArray& display)
{
    std::string path = display.toStdString();
    if (path.front() != '/') {
        const QByteArray runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime.toStdString() + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// The display check's own connection to the X server, kept open until Qt has made its
// own: on a server with no other client (`xinit vostal`, `xvfb-run vostal`) the check's
// leaving would be the last client's, and the server would reset just as Qt connects,
// which then failed to connect, or lost its first events.
struct CheckConnection {
    void* library = nullptr;
    void* connection = nullptr;
    void (*disconnect)(void*) = nullptr;
};
CheckConnection heldCheck;

void closeCheckConnection()
{
    if (heldCheck.connection)
        heldCheck.disconnect(heldCheck.connection);
    if (heldCheck.library)
        ::dlclose(heldCheck.library);
    heldCheck = CheckConnection();
}

// Whether the X server in DISPLAY takes a client, asked through libxcb as Qt's X11 plugin
// asks it (so remote displays and authorisation count too). Without libxcb, which that
// plugin needs, Qt is left to say what is wrong. A connection that answers stays open
// (see heldCheck).
bool xAnswers(const QByteArray& display)
{
    closeCheckConnection();
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect) {
        ::dlclose(xcb);
        return true;
    }
    void* connection = connect(display.constData(), nullptr);
    heldCheck = {xcb, connection, disconnect};
    const bool answers = hasError(connection) == 0;
    if (!answers)
        closeCheckConnection();
    return answers;
}

void say(const std::string& line)
{
    std::fprintf(stderr, "vostal: %s\n", line.c_str());
}

QtMessageHandler previousHandler = nullptr;

void fatalToOneLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    // Qt's own last words (the message) advise reinstalling; its warnings before them
    // say what failed.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    say("Qt could not open the display" +
        (platform.isEmpty() ? std::string() : " (QT_QPA_PLATFORM=" + platform.toStdString() + ")") +
        "; Qt's reasons are above");
    std::fflush(stderr);
    std::_Exit(1);
}

QtMessageHandler handlerBeforeLostDisplay = nullptr;

bool saysLostDisplay(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke"));
}

void lostDisplayInRussian(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (handlerBeforeLostDisplay)
        handlerBeforeLostDisplay(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!saysLostDisplay(message))
        return;
    std::fputs("vostal: связь с дисплеем потеряна, игра закрыта; в автосохранении игра на момент его "
               "последней записи\n",
               stderr);
    std::fflush(stderr);
    // Wayland's is a fatal message, which would abort with a core dump.
    if (type == QtFatalMsg)
        std::_Exit(1);
}

} // namespace

void releaseDisplayCheck()
{
    closeCheckConnection();
}

void explainLostDisplay()
{
    handlerBeforeLostDisplay = qInstallMessageHandler(lostDisplayInRussian);
}

bool chooseDisplay()
{
    const QByteArray platform = variable("QT_QPA_PLATFORM");
    const bool pluginInstalled = waylandPluginInstalled();
    if (!platform.isEmpty()) {
        // The player chose; only a Wayland platform Qt cannot load is ours to explain.
        if (platform.startsWith("wayland") && !pluginInstalled) {
            say("QT_QPA_PLATFORM=" + platform.toStdString() +
                " needs Qt's Wayland plugin, which is not installed (package " + kWaylandPackage + ")");
            return false;
        }
        return true;
    }
    const QByteArray wayland = variable("WAYLAND_DISPLAY");
    const QByteArray x = variable("DISPLAY");
    if (wayland.isEmpty() && x.isEmpty()) {
        say("the game needs a graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    // A native Wayland window where there is one, as on GNOME's default session (where Qt
    // itself would pick X11 through XWayland).
    std::string waylandProblem;
    if (!wayland.isEmpty()) {
        if (!pluginInstalled)
            waylandProblem = "the Wayland display " + wayland.toStdString() +
                             " needs Qt's Wayland plugin, which is not installed (package " + kWaylandPackage + ")";
        else if (!waylandAnswers(wayland))
            waylandProblem = "the Wayland display " + wayland.toStdString() + " (WAYLAND_DISPLAY) does not answer";
        else {
            // Should the compositor refuse Qt after all, X11 is the fallback.
            qputenv("QT_QPA_PLATFORM", x.isEmpty() ? "wayland" : "wayland;xcb");
            return true;
        }
    }
    std::string xProblem;
    if (x.isEmpty())
        xProblem = "there is no X display (DISPLAY is not set)";
    else if (!xAnswers(x))
        xProblem = "the X display " + x.toStdString() + " (DISPLAY) does not answer";
    else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    say(waylandProblem.empty() ? xProblem : waylandProblem + ", and " + xProblem);
    return false;
}

DisplayFailureGuard::DisplayFailureGuard()
{
    previousHandler = qInstallMessageHandler(fatalToOneLine);
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace vostal::app
