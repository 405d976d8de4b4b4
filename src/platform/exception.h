#pragma once
// The base of every error the program raises to end the current command with
// a message: the platform's services raise it, and the class library's errors
// (EConvertError, EReadError, ...) derive from it, so one handler catches both.

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
