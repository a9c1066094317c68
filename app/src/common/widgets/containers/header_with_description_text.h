#pragma once

#include <QWidget>

class QVBoxLayout;
class StyledLabel;

// The header and description that open many pages: a larger header from 768 px of window
// width, and wider side padding on wide windows, both following the window as it resizes.
class HeaderWithDescriptionText : public QWidget {
    Q_OBJECT
public:
    HeaderWithDescriptionText(const QString &header, const QString &description, QWidget *parent = nullptr);

    StyledLabel *headerLabel() const { return _header; }
    StyledLabel *descriptionLabel() const { return _description; }

private:
    void _restyle();

    QVBoxLayout *_layout;
    StyledLabel *_header;
    StyledLabel *_description;
};
