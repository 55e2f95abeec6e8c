// SPDX-License-Identifier: MIT
// Turns a pass package into iCalendar, as a program that adds passes to a calendar would, and
// prints how many events it made and the calendar's first line.

#include <Tessera/pass.h>
#include <Tessera/passcalendar.h>
#include <Tessera/passreader.h>

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: calendar-consumer <file.pkpass>\n";
        return 2;
    }
    Tessera::PassReader reader;
    const std::unique_ptr<Tessera::Pass> pass(reader.readFile(QString::fromLocal8Bit(argv[1])));
    if (!pass) {
        err << "cannot read " << argv[1] << ": " << reader.errorString() << '\n';
        return 1;
    }
    const Tessera::PassCalendar calendar(*pass);
    const QByteArray ics = calendar.toICalendar();
    out << "events: " << calendar.events().size() << '\n'
        << "first line: " << ics.left(ics.indexOf('\r')) << '\n';
    return 0;
}
