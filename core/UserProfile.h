#pragma once
// The user identifier and the report of the user's e-mail choices to the user server.

#include <QString>

// The stored user identifier (Settings value UserID); empty until CreateUserID ran.
QString UserID();

// Creates the identifier, a random UUID, when none is stored yet, and returns it. The writer
// thread takes a new one to the disk; reads of the settings meanwhile answer with it.
QString CreateUserID();

// The report address: UserServer, then "id=", "&email=", "&opt=" and "&version=" with their
// values percent-encoded.
QString UserProfileAddress(const QString &id);

// GETs the report through HttpGetText when the identifier, EmailAddress, EmailOption and the
// catalogue variant code are all set; the reply is not read.
void SendUserProfile();
