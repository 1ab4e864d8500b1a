#pragma once

#include <QWidget>
#include <memory>

class DialogBindings;
class CommonDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace skinner {

class Shape;
class StateField;

// KovraSkinner's window. Five buttons, enabled one after the other, pick the
// background and foreground colours and the picture, compose the skin text
// and save it; a timer keeps the preview in step with the chosen colours.
// The hidden text fields are the whole state.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(DialogBindings &bindings, QWidget *parent = nullptr);
    ~Form1() override;

    void Command1_Click(); // BackColor
    void Command2_Click(); // ForeColor
    void Command3_Click(); // Main Picture
    void Command4_Click(); // Compile
    void Command5_Click(); // Save As
    void Timer1_Timer();   // preview

protected:
    // Return runs the focused button, as Space does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, int leftTwips, int topTwips,
                           bool enabled);
    // Shows a colour dialog with `field` emptied, then stores the chosen (or,
    // after a cancel, the previous) colour's literal in it.
    void takeColour(CommonDialog &dialog, StateField *field);

    DialogBindings &m_bindings;
    QPushButton *m_command1;
    QPushButton *m_command2;
    QPushButton *m_command3;
    QPushButton *m_command4;
    QPushButton *m_command5;
    Shape *m_shape1;                    // preview rectangle, in the background colour
    QLabel *m_label1;                   // the word "Preview" over it, in the foreground colour
    StateField *m_text1;                // background colour literal
    StateField *m_text2;                // foreground colour literal
    StateField *m_text3;                // picture name
    StateField *m_text4;                // skin text of the last Compile
    QTimer *m_timer1;                   // preview tick
    std::unique_ptr<CommonDialog> m_b;  // background colour
    std::unique_ptr<CommonDialog> m_f;  // foreground colour
    std::unique_ptr<CommonDialog> m_p;  // picture
    std::unique_ptr<CommonDialog> m_sa; // skin file to save
};

} // namespace skinner
