#pragma once
// An HTML view for the pages the program builds: it takes a whole page as a text, or opens a
// local file (whose relative pictures then resolve beside it). It runs no scripts, fetches
// nothing from the network and does not follow links by itself.

#include <QTextBrowser>

class HtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);

    // The whole page: Text() gives back exactly what SetText() was given.
    QString Text() const { return m_text; }
    void SetText(const QString &html);

    // Shows a local HTML file; returns false, leaving the page shown, when it cannot be read.
    bool OpenFile(const QString &path);
    // The file shown, empty when the page came as a text.
    QString FilePath() const { return m_filePath; }

private:
    QString m_text;
    QString m_filePath;
};
