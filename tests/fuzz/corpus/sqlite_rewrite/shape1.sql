DELETE [Order Details].*
FROM [Order Details]
WHERE [Order Details].ID = 2