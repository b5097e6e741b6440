#pragma once

#include <QStackedWidget>

// A stack whose pages are made as its children from the start. A form that names it as a plain widget builds
// each page inside the window it goes to; under the application's style sheet a page made apart and handed
// over afterwards is polished again, child by child. Once the form is set up, takePages() stacks them.
class VPageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit VPageStack(QWidget* parent = nullptr);

    // Stacks the child widgets not stacked yet, in the order they were made; the first is shown.
    void takePages();
};
