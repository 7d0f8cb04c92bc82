#pragma once

#include <string>

#include <QSplashScreen>

// The splash of the interactive start: a small picture with the application's name and version,
// shown from the start of the start-up until the main frame, or a dialog of the start, shows. There is at
// most one; it is the framework's, so the program keeps no reference to it.
class kvSplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    // Shows the splash with the application's name and version (one already up stays).
    static kvSplashScreen* Show();
    // The splash that is up; null when none is.
    static kvSplashScreen* Current();
    // Closes and deletes the splash that is up: when the main frame or a dialog shows, when the
    // event loop ends, and by a start that ends before its main frame shows.
    static void Dismiss();

    // What the splash shows: the name, then "Version " and the version.
    const std::string& Text() const { return m_text; }

    explicit kvSplashScreen(std::string text);
    ~kvSplashScreen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string m_text;
};
