// The window as the form file designs it: every control's name, kind,
// rectangle, caption, what it tells a screen reader and the field a label is
// the buddy of, read from ui/Unit1.ui itself so that the tests
// follow the design instead of restating it.
#pragma once

#include <QFile>
#include <QRect>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

// A property the form leaves out keeps its field empty, so a test can ask isEmpty() for "not
// designed"; a missing geometry stays a null rectangle, 0 by 0.
struct DesignedWidget {
    QString name;
    QString className;
    QRect geometry;
    // A group box carries its caption as title, a button or label as text; both land here. The
    // window's own windowTitle is not read, so the form's entry does not hold it.
    QString text; // the caption or text, where the form gives one
    QString accessibleName, accessibleDescription;
    QString buddy; // for a label: the field it names
};

class FormDesign {
  public:
    explicit FormDesign(const QString& path = QStringLiteral(KARVELUNE_FORM_FILE)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the form file %s", qPrintable(path));
        QXmlStreamReader xml(&file);
        // Each branch must consume its element to the end tag, or its children would be taken for
        // siblings. The root is the exception: continuing without consuming it makes the next read
        // return its first child.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("ui")) // the root: walk into it
                continue;
            if (xml.name() == QLatin1String("widget"))
                ReadWidget(xml);
            else
                xml.skipCurrentElement();
        }
        // Malformed XML ends the loop just as the closing tag does, so the error is asked for only
        // here. Stopping on an empty list is what makes front() in Form() valid.
        if (xml.hasError() || widgets_.empty())
            qFatal("cannot parse the form file %s: %s", qPrintable(path),
                   qPrintable(xml.errorString()));
    }

    // The form itself comes first, then its controls in the file's order.
    const DesignedWidget& Form() const { return widgets_.front(); }
    const std::vector<DesignedWidget>& Widgets() const { return widgets_; }

  private:
    // Expects the reader on a widget's start tag and leaves it on the matching end tag. The entry
    // is added before the children are read, which puts a parent ahead of its controls.
    void ReadWidget(QXmlStreamReader& xml) {
        // An index, not a reference: reading a nested widget grows the vector, which may move its
        // elements.
        const std::size_t index = widgets_.size();
        widgets_.push_back(DesignedWidget{
            .name = xml.attributes().value(QLatin1String("name")).toString(),
            .className = xml.attributes().value(QLatin1String("class")).toString(),
            .geometry = {},
            .text = {},
            .accessibleName = {},
            .accessibleDescription = {},
            .buddy = {},
        });
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("widget")) {
                ReadWidget(xml);
            } else if (xml.name() == QLatin1String("property")) {
                const auto property = xml.attributes().value(QLatin1String("name"));
                if (property == QLatin1String("geometry"))
                    widgets_[index].geometry = ReadRect(xml);
                else if (property == QLatin1String("text") || property == QLatin1String("title"))
                    widgets_[index].text = ReadString(xml);
                else if (property == QLatin1String("accessibleName"))
                    widgets_[index].accessibleName = ReadString(xml);
                else if (property == QLatin1String("accessibleDescription"))
                    widgets_[index].accessibleDescription = ReadString(xml);
                else if (property == QLatin1String("buddy"))
                    widgets_[index].buddy = ReadString(xml);
                else
                    xml.skipCurrentElement();
            } else {
                // Skipping drops the whole subtree, so a widget is listed only when nested
                // directly in another widget.
                xml.skipCurrentElement();
            }
        }
    }

    static QRect ReadRect(QXmlStreamReader& xml) {
        // Moving an edge keeps the size and setting a size keeps the corner, so the fields may
        // come in any order: x 8 and width 100 give left 8, right 107 either way.
        QRect rect;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("rect")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                // Copied, because reading the element's text moves the reader on and the name it
                // returned is only a view.
                const auto field = xml.name().toString();
                const int value = xml.readElementText().toInt();
                if (field == QLatin1String("x"))
                    rect.moveLeft(value);
                else if (field == QLatin1String("y"))
                    rect.moveTop(value);
                else if (field == QLatin1String("width"))
                    rect.setWidth(value);
                else if (field == QLatin1String("height"))
                    rect.setHeight(value);
            }
        }
        return rect;
    }

    static QString ReadString(QXmlStreamReader& xml) {
        QString text;
        while (xml.readNextStartElement()) {
            // The form file keeps a buddy's object name as a cstring and captions as a string.
            // With neither present the result stays empty.
            if (xml.name() == QLatin1String("string") || xml.name() == QLatin1String("cstring"))
                text = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        return text;
    }

    std::vector<DesignedWidget> widgets_;
};
